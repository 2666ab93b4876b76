#pragma once

// Checks of the library's arguments and their conversion into document data. Each
// returns a BematechCode: Ok with the output filled, or the code that refuses the call.

#include "FiscalDocument.h"

#include <string>

namespace fiscal::bematech {

inline constexpr std::size_t kRucWidth = 17;
inline constexpr std::size_t kNameWidth = 150;
inline constexpr std::size_t kAddressWidth = 133;
inline constexpr std::size_t kReferenceNumberWidth = 100;
inline constexpr std::size_t kCooWidth = 6;
inline constexpr std::size_t kExtendedDescriptionWidth = 200;
inline constexpr std::size_t kItemCodeWidth = 13;
inline constexpr std::size_t kItemDescriptionWidth = 29;
inline constexpr std::size_t kQuantityWidth = 7;
inline constexpr std::size_t kUnitPriceWidth = 8;
inline constexpr std::size_t kItemDiscountWidth = 8;
inline constexpr std::size_t kClosingPercentWidth = 4;
inline constexpr std::size_t kClosingMoneyWidth = 14;
inline constexpr std::size_t kPaymentFormWidth = 100;
inline constexpr std::size_t kPaymentAmountWidth = 14;
inline constexpr std::size_t kClosingMessageWidth = 384;

int parseInvoiceHeader(const std::string& ruc, const std::string& name, const std::string& address,
                       DocumentHeader& header);

int parseCreditNoteHeader(const std::string& name, const std::string& referenceNumber, const std::string& ruc,
                          const std::string& day, const std::string& month, const std::string& year,
                          const std::string& hour, const std::string& minute, const std::string& second,
                          const std::string& cooCancel, DocumentHeader& header);

struct SaleItemArguments {
    const std::string& code;
    const std::string& description;
    const std::string& aliquota;
    const std::string& quantityKind;
    const std::string& quantity;
    int decimals;
    const std::string& unitPrice;
    const std::string& discountKind;
    const std::string& discount;
};

int parseSaleItem(const SaleItemArguments& arguments, const TaxRates& rates, SaleItem& item);

// adjustmentCents: above zero a surcharge, below zero a discount, of the subtotal.
int parseClosingAdjustment(const std::string& kind, const std::string& mode, const std::string& value,
                           long long subtotalCents, long long& adjustmentCents);

int parsePayment(const std::string& formName, const std::string& amount, Payment& payment);

// Empty, or 6 digits forming a valid DDMMYY date / HHMMSS time.
bool isOptionalReportDate(const std::string& date);
bool isOptionalReportTime(const std::string& time);

}  // namespace fiscal::bematech

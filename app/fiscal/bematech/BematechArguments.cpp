/*
 * Validates the text arguments of Bematech library calls and converts them into document data in
 * integer cents. Widths come from the k…Width constants. Numeric fields go through
 * parseExactDigits (exact width) or parseDigitsUpTo (at most that width). A failed check returns
 * InvalidParameter or a more specific code and leaves the output untouched. Prices and percentages
 * keep their implied decimals, and divideRounded brings products back to cents.
 */
#include "BematechArguments.h"

#include "BematechLibrary.h"
#include "FixedWidthNumbers.h"

#include <array>
#include <chrono>
#include <optional>

namespace fiscal::bematech {

namespace {

using namespace fiscal::BematechCode;

// The year is 2000 plus the two digits, so 29/02/24 passes and 29/02/23 fails; ok() also rejects
// day 0 and month 0 or 13.
bool isValidDate(long long day, long long month, long long twoDigitYear) {
    const std::chrono::year_month_day date{std::chrono::year(2000 + static_cast<int>(twoDigitYear)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    return date.ok();
}

// Inputs come from digit-only parsing and are never negative, so only upper bounds are checked.
bool isValidTime(long long hour, long long minute, long long second) {
    return hour < 24 && minute < 60 && second < 60;
}

// Splits six digits into three two-digit values.
std::optional<std::array<long long, 3>> threePairs(const std::string& text) {
    // The whole text is checked as six digits first, so each two-digit part below can be
    // dereferenced without a check.
    if (!parseExactDigits(text, 6)) return std::nullopt;
    return std::array<long long, 3>{*parseExactDigits(text.substr(0, 2), 2), *parseExactDigits(text.substr(2, 2), 2),
                                    *parseExactDigits(text.substr(4, 2), 2)};
}

// The item amount: quantity in thousandths times a price with `decimals` decimals, in cents.
long long grossCents(long long quantityThousandths, long long unitPrice, int decimals) {
    // Example: 2 whole units is 2000 thousandths, and a price of 00001250 with 2 decimals is
    // 12.50. That gives 2000*1250*100 / (1000*100) = 2500 cents.
    const long long priceScale = decimals == 3 ? 1000 : 100;
    return divideRounded(quantityThousandths * unitPrice * 100, 1000 * priceScale);
}

}  // namespace

int parseInvoiceHeader(const std::string& ruc, const std::string& name, const std::string& address,
                       DocumentHeader& header) {
    // Only length is checked; an empty RUC, name or address is accepted.
    if (ruc.size() > kRucWidth || name.size() > kNameWidth || address.size() > kAddressWidth)
        return InvalidParameter;
    header = DocumentHeader{ruc, name, address, {}, {}};
    return Ok;
}

int parseCreditNoteHeader(const std::string& name, const std::string& referenceNumber, const std::string& ruc,
                          const std::string& day, const std::string& month, const std::string& year,
                          const std::string& hour, const std::string& minute, const std::string& second,
                          const std::string& cooCancel, DocumentHeader& header) {
    if (name.size() > kNameWidth || ruc.size() > kRucWidth) return InvalidParameter;
    // Unlike the other texts, the reference number must not be empty.
    if (referenceNumber.empty() || referenceNumber.size() > kReferenceNumberWidth) return InvalidParameter;
    // An empty cooCancel is allowed; otherwise it must be 1 to 6 digits.
    if (!cooCancel.empty() && !parseDigitsUpTo(cooCancel, kCooWidth)) return InvalidParameter;
    const auto d = parseExactDigits(day, 2), m = parseExactDigits(month, 2), y = parseExactDigits(year, 2);
    if (!d || !m || !y || !isValidDate(*d, *m, *y)) return InvalidParameter;
    const auto h = parseExactDigits(hour, 2), mi = parseExactDigits(minute, 2), s = parseExactDigits(second, 2);
    if (!h || !mi || !s || !isValidTime(*h, *mi, *s)) return InvalidParameter;
    // The time is validated but not stored; the date is kept as its raw two-digit texts joined
    // with slashes.
    header = DocumentHeader{ruc, name, {}, referenceNumber, day + "/" + month + "/" + year};
    return Ok;
}

int parseSaleItem(const SaleItemArguments& a, const TaxRates& rates, SaleItem& item) {
    if (a.code.size() > kItemCodeWidth || a.description.size() > kItemDescriptionWidth) return InvalidParameter;
    // The aliquota must be a key of rates. This guarantees FiscalDocument::totals finds a rate for
    // each item.
    if (!rates.contains(a.aliquota)) return AliquotaNotProgrammed;
    if (a.quantityKind != "F" && a.quantityKind != "I") return InvalidParameter;
    if (a.decimals != 2 && a.decimals != 3) return InvalidParameter;
    if (a.discountKind != "$" && a.discountKind != "%") return InvalidParameter;
    const auto quantity = parseExactDigits(a.quantity, kQuantityWidth);
    const auto unitPrice = parseExactDigits(a.unitPrice, kUnitPriceWidth);
    const auto discount = parseExactDigits(a.discount, kItemDiscountWidth);
    // A zero discount is allowed, but a zero quantity or unit price is refused.
    if (!quantity || !unitPrice || !discount || *quantity == 0 || *unitPrice == 0) return InvalidParameter;

    // Whole units are scaled so both kinds are held in thousandths, e.g. 0000007 with "I" becomes
    // 7000.
    const long long thousandths = a.quantityKind == "I" ? *quantity * 1000 : *quantity;
    const long long gross = grossCents(thousandths, *unitPrice, a.decimals);
    // Percent discounts are in hundredths, so 10000 is 100.00%.
    if (a.discountKind == "%" && *discount > 10000) return InvalidParameter;
    // Example: gross 2500 cents at 01000 (10.00%) gives 2500*1000/10000 = 250 cents.
    const long long discountCents = a.discountKind == "%" ? divideRounded(gross * *discount, 10000) : *discount;
    // This keeps netCents non-negative.
    if (discountCents > gross) return InvalidParameter;

    item = SaleItem{a.code, a.description, {}, a.aliquota, thousandths, *unitPrice, a.decimals, gross, discountCents};
    return Ok;
}

int parseClosingAdjustment(const std::string& kind, const std::string& mode, const std::string& value,
                           long long subtotalCents, long long& adjustmentCents) {
    if (kind != "D" && kind != "A") return InvalidParameter;
    if (mode != "%" && mode != "$") return InvalidParameter;
    // Shorter values are accepted here. A percent is at most 4 digits (up to 99.99%) and a money
    // value at most 14.
    const auto amount = parseDigitsUpTo(value, mode == "%" ? kClosingPercentWidth : kClosingMoneyWidth);
    if (!amount) return InvalidParameter;
    // Example: subtotal 10000 cents with "%" and 0500 (5.00%) gives 500 cents.
    const long long cents = mode == "%" ? divideRounded(subtotalCents * *amount, 10000) : *amount;
    // Only a discount is capped, so the total never goes below zero; a surcharge has no upper
    // bound.
    if (kind == "D" && cents > subtotalCents) return InvalidParameter;
    adjustmentCents = kind == "D" ? -cents : cents;
    return Ok;
}

int parsePayment(const std::string& formName, const std::string& amount, Payment& payment) {
    // An empty name gets its own code, checked before the length check.
    if (formName.empty()) return PaymentFormNotProgrammed;
    if (formName.size() > kPaymentFormWidth) return InvalidParameter;
    const auto cents = parseExactDigits(amount, kPaymentAmountWidth);
    // The amount must be exactly 14 digits and above zero.
    if (!cents || *cents == 0) return InvalidParameter;
    payment = Payment{formName, *cents};
    return Ok;
}

bool isOptionalReportDate(const std::string& date) {
    if (date.empty()) return true;
    const auto parts = threePairs(date);
    return parts && isValidDate((*parts)[0], (*parts)[1], (*parts)[2]);
}

bool isOptionalReportTime(const std::string& time) {
    if (time.empty()) return true;
    const auto parts = threePairs(time);
    return parts && isValidTime((*parts)[0], (*parts)[1], (*parts)[2]);
}

}  // namespace fiscal::bematech

#pragma once

#include "HkaCommand.h"

#include <array>
#include <cstdint>

// The fiscal document the printer has open, and its money arithmetic (whole cents).
namespace fiscal::hka {

using TaxRates = std::array<int, 4>;  // hundredths of a percent, by prefix digit

enum class DocumentPhase { Items = 1, Subtotalled = 2, Paying = 3 };

struct OpenDocument {
    DocumentKind kind = DocumentKind::Invoice;
    DocumentPhase phase = DocumentPhase::Items;
    std::array<std::int64_t, 4> taxableBase{};  // cents, by rate
    std::int64_t lastItemCents = 0;
    int lastItemRate = 0;
    bool lastItemDiscountable = false;
    std::int64_t paidCents = 0;
    std::int64_t payments = 0;

    bool operator==(const OpenDocument&) const = default;
};

struct DocumentTotals {
    std::int64_t base = 0;
    std::int64_t tax = 0;
    std::int64_t total() const { return base + tax; }
};

// Non-negative numerator / denominator, halves rounded up.
std::int64_t roundedQuotient(__int128 numerator, std::int64_t denominator);

// Price (in units of 10^-priceDecimals) times quantity (thousandths), in cents.
std::int64_t itemCents(std::int64_t price, std::int64_t quantity, int priceDecimals);

// Tax is computed once per rate on the sum of that rate's amounts.
DocumentTotals totalsOf(const OpenDocument& document, const TaxRates& rates);
std::int64_t taxOf(std::int64_t baseCents, int rate);
std::int64_t stillToPay(const OpenDocument& document, const TaxRates& rates);

void addItem(OpenDocument& document, int rate, std::int64_t cents);
// Discounts the last item; returns the discount in cents. The net amount is rounded,
// not the discount, so the item agrees with a net price rounded to cents.
std::int64_t discountLastItem(OpenDocument& document, int hundredthsOfPercent);

}  // namespace fiscal::hka

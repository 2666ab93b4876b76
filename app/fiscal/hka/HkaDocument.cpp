/*
 * Money arithmetic for an open document in whole cents: items add to a per-rate base, and totalsOf
 * takes tax once per rate on that base, which stillToPay and the status answers build on.
 */
#include "HkaDocument.h"

#include <algorithm>

namespace fiscal::hka {

std::int64_t roundedQuotient(__int128 numerator, std::int64_t denominator)
{
    // Adding half the denominator before truncating rounds halves up: 7 / 2 gives (7 + 1) / 2 = 4.
    return static_cast<std::int64_t>((numerator + denominator / 2) / denominator);
}

std::int64_t itemCents(std::int64_t price, std::int64_t quantity, int priceDecimals)
{
    // price has priceDecimals decimals and quantity 3: drop priceDecimals + 1 of them.
    std::int64_t divisor = 1;
    for (int i = 0; i < priceDecimals + 1; ++i)
        divisor *= 10;
    // The product is formed in 128 bits so it cannot overflow; with two price decimals, 12.50
    // (1250) times 2.000 (2000) gives 2500000 / 1000 = 2500 cents.
    return roundedQuotient(static_cast<__int128>(price) * quantity, divisor);
}

std::int64_t taxOf(std::int64_t baseCents, int rate)
{
    // rate is hundredths of a percent: 2500 cents at 1600 gives (4000000 + 5000) / 10000 = 400
    // cents.
    return roundedQuotient(static_cast<__int128>(baseCents) * rate, 10000);
}

DocumentTotals totalsOf(const OpenDocument& document, const TaxRates& rates)
{
    DocumentTotals totals;
    for (std::size_t rate = 0; rate < rates.size(); ++rate) {
        totals.base += document.taxableBase[rate];
        totals.tax += taxOf(document.taxableBase[rate], rates[rate]);
    }
    return totals;
}

std::int64_t stillToPay(const OpenDocument& document, const TaxRates& rates)
{
    return std::max<std::int64_t>(0, totalsOf(document, rates).total() - document.paidCents);
}

void addItem(OpenDocument& document, int rate, std::int64_t cents)
{
    document.taxableBase[rate] += cents;
    document.lastItemCents = cents;
    document.lastItemRate = rate;
    document.lastItemDiscountable = true;
}

std::int64_t discountLastItem(OpenDocument& document, int hundredthsOfPercent)
{
    // For 2500 cents at 1050 the net is round(2500 × 8950 / 10000) = 2238, so the discount is 262.
    auto net = roundedQuotient(static_cast<__int128>(document.lastItemCents) * (10000 - hundredthsOfPercent), 10000);
    auto discount = document.lastItemCents - net;
    document.taxableBase[document.lastItemRate] -= discount;
    document.lastItemCents = net;
    document.lastItemDiscountable = false;
    return discount;
}

}  // namespace fiscal::hka

#pragma once

// Decimal digit fields of the library's arguments and the integer money arithmetic
// behind them (amounts in cents, quantities in thousandths).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fiscal::bematech {

// The value of a field of exactly `width` decimal digits; nothing for any other text.
std::optional<long long> parseExactDigits(std::string_view text, std::size_t width);

// The value of a field of 1 to `maxWidth` decimal digits; nothing for any other text.
std::optional<long long> parseDigitsUpTo(std::string_view text, std::size_t maxWidth);

// numerator / denominator rounded half away from zero; denominator above zero.
long long divideRounded(long long numerator, long long denominator);

// value written with at least `width` digits, leading zeros.
std::string zeroPadded(long long value, std::size_t width);

// cents as "1234.56" (with a leading "-" when negative).
std::string formatMoney(long long cents);

// thousandths as "1.500".
std::string formatQuantity(long long thousandths);

// hundredths of a percent as "10.00%".
std::string formatPercent(long long hundredths);

}  // namespace fiscal::bematech

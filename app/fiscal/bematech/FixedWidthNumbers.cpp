/*
 * Parses unsigned decimal digit fields and formats scaled integers as fixed-decimal text. The
 * three formatters share withDecimals, which splits a value into whole and fraction parts and pads
 * the fraction with zeroPadded.
 */
#include "FixedWidthNumbers.h"

#include <cstdlib>

namespace fiscal::bematech {

namespace {

// Accepts only the digits 0 to 9, with no sign or space. Empty text gives 0, so each caller
// decides whether an empty field is allowed; parseDigitsUpTo rejects it.
std::optional<long long> parseDigits(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string withDecimals(long long value, long long scale, int decimals) {
    const long long magnitude = std::llabs(value);
    std::string fraction = zeroPadded(magnitude % scale, static_cast<std::size_t>(decimals));
    // The sign is added on its own because the whole part may be 0: -5 cents gives magnitude 5,
    // fraction "05", result "-0.05".
    return (value < 0 ? "-" : "") + std::to_string(magnitude / scale) + "." + fraction;
}

}  // namespace

std::optional<long long> parseExactDigits(std::string_view text, std::size_t width) {
    if (text.size() != width) return std::nullopt;
    return parseDigits(text);
}

std::optional<long long> parseDigitsUpTo(std::string_view text, std::size_t maxWidth) {
    if (text.empty() || text.size() > maxWidth) return std::nullopt;
    return parseDigits(text);
}

long long divideRounded(long long numerator, long long denominator) {
    const long long half = denominator / 2;
    // Adding half the denominator before truncating rounds half away from zero: 7/2 gives (7+1)/2
    // = 4, -7/2 gives -4, and 5/3 gives (5+1)/3 = 2.
    const long long magnitude = (std::llabs(numerator) + half) / denominator;
    return numerator < 0 ? -magnitude : magnitude;
}

std::string zeroPadded(long long value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string formatMoney(long long cents) { return withDecimals(cents, 100, 2); }

std::string formatQuantity(long long thousandths) { return withDecimals(thousandths, 1000, 3); }

std::string formatPercent(long long hundredths) { return withDecimals(hundredths, 100, 2) + "%"; }

}  // namespace fiscal::bematech

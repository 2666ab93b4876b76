/*
 * Exact decimal arithmetic on a 128-bit integer count of units and a power-of-ten scale. Operands
 * at different scales are first raised to the larger scale, so addition, subtraction and
 * comparison work on whole integers. Any multiplication or addition that would overflow 128 bits
 * throws the same operator message. Binary numbers enter only through their 15-digit decimal text.
 */
#include "Decimal.h"

#include "Errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {
// Largest scale accepted; 10^30 still fits in __int128, which leaves room for the units.
constexpr int kMaxScale = 30;

__int128 powerOfTen(int exponent)
{
    __int128 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

AppError tooLarge()
{
    return AppError("El importe es demasiado grande para calcularlo.");
}

__int128 multiplied(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw tooLarge();
    return r;
}

__int128 added(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw tooLarge();
    return r;
}
}

Decimal Decimal::fromUnits(__int128 units, int scale)
{
    // A negative scale is folded into the units, so every stored scale is zero or more.
    if (scale < 0)
        return Decimal(multiplied(units, powerOfTen(-scale)), 0);
    if (scale > kMaxScale)
        throw tooLarge();
    return Decimal(units, scale);
}

Decimal Decimal::fromBinary(long double x)
{
    if (!std::isfinite(x))
        throw AppError("El valor numerico no es un numero valido.");
    // "d.dddddddddddddde±x": 15 significant digits and the exponent.
    char text[64];
    // For 2.475 this gives "2.47500000000000e+00": digits 247500000000000, exponent 0, scale 14,
    // trimmed below to units 2475 at scale 3.
    std::snprintf(text, sizeof text, "%.14Le", x);
    const bool negative = text[0] == '-';
    const char* p = text + (negative ? 1 : 0);
    long long digits = 0;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    if (exponent > 24)
        throw tooLarge();
    // An exponent above 14 makes the scale negative, which fromUnits turns into a multiplied whole
    // number.
    const int scale = 14 - exponent;
    if (scale > kMaxScale)
        return Decimal(0, 0);  // below 10^-16: nothing a price or a rate can hold
    Decimal d = fromUnits(negative ? -digits : digits, scale);
    // Trailing zeros carry no information; dropping them keeps products small.
    while (d.scale_ > 0 && d.units_ % 10 == 0) {
        d.units_ /= 10;
        --d.scale_;
    }
    return d;
}

Decimal Decimal::withScale(int scale) const
{
    // Only raises the scale; a lower one is returned unchanged, so callers pass the larger of two
    // scales.
    if (scale <= scale_)
        return *this;
    return Decimal(multiplied(units_, powerOfTen(scale - scale_)), scale);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    // Scales add, so a product past scale 30 throws as too large.
    return fromUnits(multiplied(units_, o.units_), scale_ + o.scale_);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int scale = std::max(scale_, o.scale_);
    return Decimal(added(withScale(scale).units_, o.withScale(scale).units_), scale);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + Decimal(-o.units_, o.scale_);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    const int scale = std::max(scale_, o.scale_);
    // Raising to a common scale can overflow, so a comparison may throw too.
    return withScale(scale).units_ <=> o.withScale(scale).units_;
}

Decimal Decimal::rounded(int decimals) const
{
    if (decimals >= scale_)
        return *this;
    const __int128 divisor = powerOfTen(scale_ - decimals);
    const __int128 magnitude = units_ < 0 ? -units_ : units_;
    // For an exact decimal, "the first dropped digit is 5 or more" is "the rest is at least half".
    const __int128 kept = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
    return Decimal(units_ < 0 ? -kept : kept, decimals);
}

long long Decimal::scaledInteger(int decimals) const
{
    const __int128 units = rounded(decimals).withScale(decimals).units_;
    if (units > std::numeric_limits<long long>::max() || units < std::numeric_limits<long long>::min())
        throw tooLarge();
    return static_cast<long long>(units);
}

Money Decimal::toMoney() const
{
    return Money::fromUnits(scaledInteger(Money::kScale));
}

long double Decimal::toLongDouble() const
{
    return static_cast<long double>(units_) / static_cast<long double>(powerOfTen(scale_));
}

QString Decimal::toString() const
{
    const __int128 magnitude = units_ < 0 ? -units_ : units_;
    QString digits;
    for (__int128 m = magnitude; m > 0; m /= 10)
        digits.prepend(QChar('0' + static_cast<int>(m % 10)));
    // Units 5 at scale 3 become "0005" and then "0.005"; zero has no digits and pads to "0"
    // followed by zeros.
    digits = digits.rightJustified(scale_ + 1, '0');
    if (scale_ > 0)
        digits.insert(digits.size() - scale_, '.');
    return (units_ < 0 ? "-" : "") + digits;
}

#pragma once
// An exact decimal number, units / 10^scale. Money keeps four decimals; a price times a
// quantity times a discount needs more before it is rounded, and a binary fraction must
// never decide a cent, so everything that rounds money works on this type.
#include "Money.h"

#include <compare>

class Decimal {
public:
    // Implicit on purpose: every amount is a decimal.
    Decimal(Money m) : units_(m.units()), scale_(Money::kScale) {}
    static Decimal fromUnits(__int128 units, int scale);
    static Decimal fromInt(long long n) { return fromUnits(n, 0); }
    // The decimal a binary number stands for: its first 15 significant digits, the
    // precision of a double, so 2.475 read from a floating-point column is 2.475.
    static Decimal fromBinary(long double x);

    Decimal operator*(const Decimal& o) const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    // Divided by 10^places, exactly.
    Decimal shifted(int places) const { return fromUnits(units_, scale_ + places); }

    // Half away from zero to `decimals`, decided by the first dropped digit only:
    // 0.1249 -> 0.12, 0.125 -> 0.13.
    Decimal rounded(int decimals) const;
    // Rounded to `decimals` and counted in units of that last decimal: 12.345 at 2 -> 1235.
    long long scaledInteger(int decimals) const;
    // Rounded to Money's four decimals; a value beyond Money's range is an error.
    Money toMoney() const;
    long double toLongDouble() const;
    QString toString() const;

    __int128 units() const { return units_; }
    int scale() const { return scale_; }
    bool isNegative() const { return units_ < 0; }
    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    Decimal(__int128 units, int scale) : units_(units), scale_(scale) {}
    Decimal withScale(int scale) const;

    __int128 units_ = 0;
    int scale_ = 0;
};

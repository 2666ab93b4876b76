#pragma once
// Exact money and quantity values: a 64-bit integer of ten-thousandths, like the
// currency type the business rules were written for. Never a double for amounts.
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kUnit = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.units_ = units; return m; }
    static Money fromInt(std::int64_t whole) { return fromUnits(whole * kUnit); }
    // The decimal the binary value stands for, rounded half away from zero to four decimals.
    static Money fromLongDouble(long double value);
    // Parses "-1234.5678", "1234,5", "  12 "; no thousands separators. Empty or
    // malformed text, more than four decimals that are not zero, or an out-of-range
    // value give nothing.
    static std::optional<Money> parse(const QString& text);

    std::int64_t units() const { return units_; }
    long double toLongDouble() const { return static_cast<long double>(units_) / kUnit; }
    double toDouble() const { return static_cast<double>(toLongDouble()); }
    // Fixed decimals, '.' as separator, no grouping: the form the database and printers take.
    QString toString(int decimals = kScale) const;
    // The shortest exact text, "214748.37" rather than "214748.3700": the server reads a
    // decimal text at its own scale, and four needless decimals overflow a NUMERIC(9,2).
    QString toShortString() const;
    // "#,##0.00" style: thousands grouped with ',', '.' before the decimals.
    QString format(int decimals) const;
    bool isZero() const { return units_ == 0; }

    Money operator+(Money o) const { return fromUnits(units_ + o.units_); }
    Money operator-(Money o) const { return fromUnits(units_ - o.units_); }
    Money operator-() const { return fromUnits(-units_); }
    Money& operator+=(Money o) { units_ += o.units_; return *this; }
    Money& operator-=(Money o) { units_ -= o.units_; return *this; }
    auto operator<=>(const Money&) const = default;

private:
    std::int64_t units_ = 0;
};

Q_DECLARE_METATYPE(Money)

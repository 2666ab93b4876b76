/*
 * Unit tests for exact Money and Decimal arithmetic, half-up rounding, line amounts, the
 * Spanish-named text helpers and Windows-1252 conversion. Most tests drive a table of text cases.
 * Each rounding case goes down two paths: the exact Money overload of RoundHalfUp, and the binary
 * overload whose result Decimal::fromBinary reads back. Both paths must print the same decimal
 * string. The sweep test then checks every step over a range instead of chosen points.
 */
#include "Ansi.h"
#include "Errors.h"
#include "Money.h"
#include "Rounding.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

namespace {
// The parse result is dereferenced unchecked, so every literal passed here must be one
// Money::parse accepts: at most four decimals, with extra decimals allowed only when they are
// zero.
Money money(const char* text) { return *Money::parse(text); }
// The binary overload as a floating-point column or a computed figure reaches it.
QString roundedBinary(int decimals, const QString& x)
{
    // The text goes to double, then to long double, is rounded, and is read back as the decimal it
    // stands for. So 2.475, whose double lies just below the half, still has to give 2.48.
    return Decimal::fromBinary(RoundHalfUp(decimals, static_cast<long double>(x.toDouble()))).toString();
}
}

TEST(RoundHalfUp, FirstDroppedDigitDecides)
{
    struct Case {
        int decimals;
        const char* x;
        const char* expected;
    };
    const Case cases[] = {
        {2, "-0.125", "-0.13"}, {0, "2.5", "3"},       {2, "0.1249", "0.12"},  {2, "0.125", "0.13"},
        {2, "7.135", "7.14"},   {3, "1.2505", "1.251"}, {2, "0", "0"},         {0, "-2.4", "-2"},
        {2, "10.005", "10.01"}, {3, "1.2345", "1.235"}, {2, "0.265", "0.27"},  {2, "2.475", "2.48"},
        {2, "8.025", "8.03"},   {2, "1.045", "1.05"},   {3, "0.0315", "0.032"}, {3, "0.0005", "0.001"},
        {3, "0.032", "0.032"},  {3, "1.024", "1.024"},  {3, "16.384", "16.384"}, {2, "-8.025", "-8.03"},
        {2, "9999999.995", "10000000"}, {2, "-0.0049", "0"},
    };
    for (const Case& c : cases) {
        // The expected text is also printed by Decimal, so both sides of the comparison come from
        // one formatter.
        const QString expected = Decimal(money(c.expected)).toString();
        EXPECT_EQ(Decimal(RoundHalfUp(c.decimals, money(c.x))).toString(), expected) << c.x;
        // The same case through doubles: 0.265 and 8.025 sit just off the half in binary, and the
        // expectation is read back with fromBinary like the result.
        EXPECT_EQ(roundedBinary(c.decimals, c.x), Decimal::fromBinary(QString(c.expected).toDouble()).toString())
            << c.x << " as a binary number";
    }
}

TEST(RoundHalfUp, EveryHalfWayValueRoundsUpAndExactValuesStay)
{
    struct Sweep {
        int decimals;
        int steps;  // values 0 .. steps-1 in units of the last kept decimal
    };
    for (const Sweep s : {Sweep{2, 10000}, Sweep{3, 100000}}) {
        // Misses are counted, not asserted one by one, so a broken rounding gives one failure per
        // width. That is 80000 checks for two decimals and 800000 for three.
        int wrong = 0;
        for (int i = 0; i < s.steps; ++i) {
            const std::int64_t unit = s.decimals == 2 ? 100 : 10;  // ten-thousandths per last decimal
            for (const int sign : {1, -1}) {
                const Money exact = Money::fromUnits(sign * i * unit);
                // unit / 2 is the exact half. For two decimals, i = 7 gives 700 + 50 = 750 units
                // (0.0750), which must become 800 (0.08). With sign -1 it must become -0.08, away
                // from zero.
                const Money halfWay = Money::fromUnits(sign * (i * unit + unit / 2));
                const Money up = Money::fromUnits(sign * (i + 1) * unit);
                wrong += RoundHalfUp(s.decimals, halfWay) != up;
                wrong += RoundHalfUp(s.decimals, exact) != exact;
                // As a double, most half-way values are not exact, so this checks that the binary
                // overload still lands on the decimal above.
                wrong += Money::fromLongDouble(RoundHalfUp(s.decimals, halfWay.toDouble())) != up;
                wrong += Money::fromLongDouble(RoundHalfUp(s.decimals, exact.toDouble())) != exact;
            }
        }
        EXPECT_EQ(wrong, 0) << s.decimals << " decimals";
    }
}

TEST(LineAmount, GrossAndNetRoundOnExactDecimals)
{
    struct Case {
        const char* precio;
        const char* cantidad;
        const char* descuento;
        const char* gross;
        const char* net;
    };
    // 1.63 x 10 gives 16.30 gross; 5% off gives 15.485, which rounds half-up to 15.49. A 100%
    // discount leaves 0.00, and a negative quantity gives negative amounts.
    const Case cases[] = {
        {"1.10", "1", "5", "1.10", "1.05"},        {"1.63", "10", "5", "16.30", "15.49"},
        {"0.335", "1.5", "0", "0.50", "0.50"},     {"999999.99", "10", "0", "9999999.90", "9999999.90"},
        {"2.475", "1", "0", "2.48", "2.48"},       {"19.99", "3.333", "12.5", "66.63", "58.30"},
        {"10", "-1", "0", "-10.00", "-10.00"},     {"8.50", "1", "100", "8.50", "0.00"},
    };
    for (const Case& c : cases) {
        const LineAmount a = lineAmount(money(c.precio), money(c.cantidad), money(c.descuento));
        EXPECT_EQ(a.gross.toString(2), c.gross) << c.precio << " x " << c.cantidad;
        EXPECT_EQ(a.net.toString(2), c.net) << c.precio << " x " << c.cantidad << " less " << c.descuento << "%";
    }
}

TEST(Decimal, ReadsABinaryNumberAsTheDecimalItStandsFor)
{
    EXPECT_EQ(Decimal::fromBinary(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromBinary(2.475).toString(), "2.475");
    EXPECT_EQ(Decimal::fromBinary(-7.0).toString(), "-7");
    EXPECT_EQ(Decimal::fromBinary(1234567.891).toString(), "1234567.891");
    // Half of a ten-thousandth, Money's smallest unit, comes back as one unit.
    EXPECT_EQ(Money::fromLongDouble(0.00005L).toString(), "0.0001");
    EXPECT_THROW(Decimal::fromBinary(std::numeric_limits<double>::infinity()), AppError);
    // Out-of-range input throws AppError instead of yielding a number: an infinite double, and
    // twice 900000000000000 before rounding.
    EXPECT_THROW(RoundHalfUp(2, Decimal(Money::fromInt(900000000000000)) * Decimal::fromInt(2)), AppError);
}

TEST(RoundModo, ModesOneToFourUseHalfUpOthersPlainRounding)
{
    // The product is 1.5 only up to binary error, hence the tolerance. Mode 0 takes the exact
    // halves 0.125 and -0.125 away from zero.
    EXPECT_NEAR(static_cast<double>(RoundModo(2, 0, 1.5L * 10.0L * 0.1L)), 1.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(RoundModo(2, 0, 0.125L)), 0.13, 1e-9);
    EXPECT_NEAR(static_cast<double>(RoundModo(2, 0, -0.125L)), -0.13, 1e-9);
    EXPECT_NEAR(static_cast<double>(RoundModo(2, 1, 0.125L)), 0.13, 1e-9);
    EXPECT_NEAR(static_cast<double>(RoundModo(2, 1, 0.124L)), 0.12, 1e-9);
}

TEST(TextHelpers, ReplacePartitionAndStrip)
{
    QString s = "aab";
    ReemplazarTexto(s, "ab", "b");  // restarts from the beginning after each replacement
    EXPECT_EQ(s, "b");
    QString same = "x,y";
    ReemplazarTexto(same, ",", ",");
    EXPECT_EQ(same, "x,y");
    QString growing = "a-b";
    ReemplazarTexto(growing, "-", "--");  // would never end if restarted
    EXPECT_EQ(growing, "a--b");

    // An empty text still yields one empty part, and a trailing separator yields a trailing empty
    // part.
    EXPECT_EQ(PartirTexto("", ","), QStringList{""});
    EXPECT_EQ(PartirTexto("a,b,", ","), (QStringList{"a", "b", ""}));
    EXPECT_EQ(PartirTexto("<X>,1,2", ","), (QStringList{"<X>", "1", "2"}));
    // Apostrophes, double quotes and commas are dropped, but the space after the comma stays.
    EXPECT_EQ(QuitarComillasComas("O'Neil, \"Jr\""), "ONeil Jr");
    // Spaces inside the text go too, not only at the ends.
    EXPECT_EQ(QuitarEspacios(" 8 - 123 "), "8-123");
    EXPECT_EQ(Trim("\t  hola \r\n"), "hola");
    EXPECT_EQ(TrimRight("  hola \r\n"), "  hola");
}

TEST(Money, ParsesAndFormatsExactly)
{
    // Money counts ten-thousandths: 12.5 is 125000 units. A comma is also taken as the decimal
    // mark.
    EXPECT_EQ(Money::parse("12.5")->units(), 125000);
    EXPECT_EQ(Money::parse("-0,0001")->units(), -1);
    EXPECT_EQ(Money::parse(" 7 ")->toString(2), "7.00");
    EXPECT_FALSE(Money::parse("abc"));
    EXPECT_FALSE(Money::parse("1.2.3"));
    // A fifth decimal is refused unless it is zero. A figure past the unit range is refused as
    // well.
    EXPECT_FALSE(Money::parse("1.23456"));
    EXPECT_TRUE(Money::parse("1.23450"));
    EXPECT_FALSE(Money::parse("99999999999999999999"));
    // Formatting rounds half away from zero, and -0.001 prints as 0.00 with no minus sign.
    EXPECT_EQ(Money::parse("0.125")->toString(2), "0.13");
    EXPECT_EQ(Money::parse("-0.125")->toString(2), "-0.13");
    EXPECT_EQ(Money::parse("-0.001")->toString(2), "0.00");
    EXPECT_EQ(Money::fromLongDouble(7.14L).toString(2), "7.14");
    EXPECT_EQ((*Money::parse("7.00") + *Money::parse("0.14")).toString(2), "7.14");
}

TEST(Ansi, RoundTripsSpanishAndEuro)
{
    const QString text = QString::fromUtf8("Año ñÑ º € áé");
    const QByteArray bytes = toAnsi(text);
    EXPECT_EQ(bytes, QByteArray("A\xF1o \xF1\xD1 \xBA \x80 \xE1\xE9"));
    EXPECT_EQ(fromAnsi(bytes), text);
    // A character outside the code page becomes a question mark.
    EXPECT_EQ(toAnsi(QString::fromUtf8("漢")), QByteArray("?"));
}

#include "Ansi.h"
#include "Money.h"
#include "Rounding.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

TEST(RoundHalfUp, FirstDroppedDigitDecides)
{
    struct Case {
        int decimals;
        long double x;
        long double expected;
    };
    const Case cases[] = {
        {2, -0.125L, -0.13L}, {0, 2.5L, 3.0L},   {2, 0.1249L, 0.12L}, {2, 0.125L, 0.13L},
        {2, 7.135L, 7.14L},   {3, 1.2505L, 1.251L}, {2, 0.0L, 0.0L},  {0, -2.4L, -2.0L},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(RoundHalfUp(c.decimals, c.x)), static_cast<double>(c.expected), 1e-9)
            << "RoundHalfUp(" << c.decimals << ", " << static_cast<double>(c.x) << ")";
}

TEST(RoundModo, ModesOneToFourUseHalfUpOthersPlainRounding)
{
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

    EXPECT_EQ(PartirTexto("", ","), QStringList{""});
    EXPECT_EQ(PartirTexto("a,b,", ","), (QStringList{"a", "b", ""}));
    EXPECT_EQ(PartirTexto("<X>,1,2", ","), (QStringList{"<X>", "1", "2"}));
    EXPECT_EQ(QuitarComillasComas("O'Neil, \"Jr\""), "ONeil Jr");
    EXPECT_EQ(QuitarEspacios(" 8 - 123 "), "8-123");
    EXPECT_EQ(Trim("\t  hola \r\n"), "hola");
    EXPECT_EQ(TrimRight("  hola \r\n"), "  hola");
}

TEST(Money, ParsesAndFormatsExactly)
{
    EXPECT_EQ(Money::parse("12.5")->units(), 125000);
    EXPECT_EQ(Money::parse("-0,0001")->units(), -1);
    EXPECT_EQ(Money::parse(" 7 ")->toString(2), "7.00");
    EXPECT_FALSE(Money::parse("abc"));
    EXPECT_FALSE(Money::parse("1.2.3"));
    EXPECT_FALSE(Money::parse("1.23456"));
    EXPECT_TRUE(Money::parse("1.23450"));
    EXPECT_FALSE(Money::parse("99999999999999999999"));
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
    EXPECT_EQ(toAnsi(QString::fromUtf8("漢")), QByteArray("?"));
}

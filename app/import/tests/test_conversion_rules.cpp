// The conversion rules and payment plans every importer shares, as tables of cases.
#include "ConversionRules.h"
#include "PaymentPlans.h"

#include <gtest/gtest.h>

namespace {
// An absent result shows as "none", so refused input compares as text in the tables below.
QString shown(const std::optional<Money>& m) { return m ? m->toString() : QString("none"); }
Money money(const char* text) { return Money::parse(text).value(); }
}

TEST(ConversionRules, SourceNumbers)
{
    // Four decimals, half away from zero: "1.23455" gives 1.2346 and "-0.00005" gives -0.0001.
    // Blanks and a leading + are accepted. Commas, exponents, doubled signs, a lone dot, thirteen
    // integer digits and non-ASCII digits are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.5000"},        {" -3 ", "-3.0000"},       {"+4", "4.0000"},       {".5", "0.5000"},
        {"12.", "12.0000"},         {"1.23455", "1.2346"},     {"1.23454", "1.2345"},  {"-0.00005", "-0.0001"},
        {"2.99999", "3.0000"},      {"999999999999.9999", "999999999999.9999"},
        {"", "none"},               {"1,5", "none"},           {"1.250,50", "none"},   {"abc", "none"},
        {"1e3", "none"},            {"--1", "none"},           {".", "none"},          {"1000000000000", "none"},
        {"\xd9\xa3", "none"},  // an Arabic-Indic digit three
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(shown(parseSourceNumber(QString::fromUtf8(text))), expected) << text;

    // Rounded once, from the text, to the decimals asked for.
    const std::tuple<const char*, int, const char*> kept[] = {
        {"2.00049", 3, "2.0000"},   {"10.004999", 2, "10.0000"}, {"12.344999", 2, "12.3400"},
        {"10.005", 2, "10.0100"},   {"-0.005", 2, "-0.0100"},    {"2.5", 0, "3.0000"},
        {"1.2", 3, "1.2000"},
    };
    for (const auto& [text, decimals, expected] : kept)
        EXPECT_EQ(shown(parseSourceNumber(text, decimals)), expected) << text << " to " << decimals;

    EXPECT_EQ(parseWholeNumber(" 7 "), 7);
    EXPECT_EQ(parseWholeNumber("-2"), -2);
    // A decimal point, empty text, letters and a value beyond 64 bits are all refused.
    for (const char* bad : {"2.0", "", "x", "99999999999999999999"})
        EXPECT_FALSE(parseWholeNumber(bad)) << bad;
}

TEST(ConversionRules, RoundingAndWholeParts)
{
    struct Case {
        int decimals;
        const char* value;
        const char* rounded;
    };
    // Ties go away from zero at either sign: 2.675 gives 2.68, -2.675 gives -2.68, and 1.2345 to 3
    // decimals gives 1.235.
    const Case cases[] = {{2, "1.255", "1.2600"},  {2, "2.675", "2.6800"},  {2, "-2.675", "-2.6800"},
                          {3, "1.2345", "1.2350"}, {2, "0.1249", "0.1200"}, {2, "7", "7.0000"}};
    for (const Case& c : cases)
        EXPECT_EQ(roundedTo(c.decimals, money(c.value)).toString(), c.rounded) << c.value;
    EXPECT_EQ(priceDecimals(true), 3);
    EXPECT_EQ(priceDecimals(false), 2);
    // wholePart drops the fraction toward zero, so -2.75 gives -2, not -3.
    EXPECT_EQ(wholePart(money("2.75")).toString(), "2.0000");
    EXPECT_EQ(wholePart(money("-2.75")).toString(), "-2.0000");
}

TEST(ConversionRules, TaxRateToCode)
{
    // The rows a new database has: exempt 0 %, 7 %, 10 %, 15 %, and an additional tax at 0 %.
    const QVector<TaxRate> rates = {{1, 0}, {2, 7}, {3, 10}, {4, 15}, {5, 0}};
    // 7.9 and 15.5 land on the 7 % and 15 % rows, and 0.5 on exempt row 1 rather than row 5. Both
    // 12 and -7 land on row 2.
    const std::pair<const char*, int> cases[] = {{"7", 2},  {"7.9", 2}, {"10", 3}, {"15.5", 4},
                                                 {"0", 1},  {"12", 2},  {"-7", 2}, {"0.5", 1}};
    for (const auto& [rate, code] : cases)
        EXPECT_EQ(taxCodeForRate(rates, money(rate)), code) << rate;
    EXPECT_EQ(taxCodeForRate({{3, 7.5}, {2, 7}}, money("7")), 3) << "the first row in key order wins";
}

TEST(ConversionRules, TextOnlyLinesPerKind)
{
    // Ninety characters split as 38 + 38 + 14. Kind 7 cuts them into lines of 38 and kind 11 keeps
    // one line. Kind 10 with empty text gives no line, and among these kinds only 6 and 12 keep
    // the code.
    const QString ninety = QString(38, 'a') + QString(38, 'b') + QString(14, 'c');
    struct Case {
        int kind;
        QString text;
        QStringList descriptions;
        QString codigo;
    };
    const Case cases[] = {
        {5, "GARANTIA", {"GARANTIA"}, ""},
        {4, "NOTA", {"NOTA"}, ""},
        {6, "NOTA", {"NOTA"}, "X-1"},
        {12, "NOTA", {"NOTA"}, "X-1"},
        {7, ninety, {QString(38, 'a'), QString(38, 'b'), QString(14, 'c')}, ""},
        {11, ninety.left(38), {ninety.left(38)}, ""},
        {10, "", {}, ""},
    };
    for (const Case& c : cases) {
        const QVector<ImportedLine> lines = textOnlyLines(c.kind, "X-1", c.text);
        QStringList descriptions;
        for (const ImportedLine& l : lines) {
            descriptions << l.descripcion;
            EXPECT_EQ(l.codigo, c.codigo) << c.kind;
            EXPECT_EQ(l.idArancel, 0);
            EXPECT_TRUE(l.cantidad.isZero() && l.precio.isZero() && l.descuento.isZero());
        }
        EXPECT_EQ(descriptions, c.descriptions) << c.kind;
    }
}

TEST(ConversionRules, CustomerNamesPerKind)
{
    struct Case {
        int kind;
        const char* name;
        const char* clean;
    };
    // Kinds 1 and 5 drop apostrophes, and kind 5 also drops double quotes. Kinds 6 and 12 turn
    // doubled backquotes into a double quote and drop apostrophes. Kind 3 drops apostrophes but
    // keeps backquotes, and kind 7 leaves the name unchanged.
    const Case cases[] = {
        {1, "JUAN O'NEIL", "JUAN ONEIL"},
        {5, "José ''El Toro'' O'Brien", "José El Toro OBrien"},
        {5, "Casa \"Azul\"", "Casa Azul"},
        {6, "``La Casa`` D'Angelo", "\"La Casa\" DAngelo"},
        {12, "``X``", "\"X\""},
        {3, "a``b 'c'", "a``b c"},
        {7, "Café \"Luna\"", "Café \"Luna\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanCustomerName(c.kind, QString::fromUtf8(c.name)), QString::fromUtf8(c.clean)) << c.name;
}

TEST(ConversionRules, ReferenceWithSeries)
{
    const ReferenceParts both = splitReference("000345");
    EXPECT_EQ(both.beforeBlank, "000345");
    EXPECT_EQ(both.afterBlank, "000345");
    const ReferenceParts series = splitReference("A-12 000345 B");
    EXPECT_EQ(series.beforeBlank, "A-12");
    EXPECT_EQ(series.afterBlank, "000345 B");
    // DOCUMENTOREF is cut to 100 characters.
    EXPECT_EQ(splitReference("A " + QString(150, '9')).afterBlank.size(), 100);
}

TEST(PaymentPlans, OneFormForTheWholeTotal)
{
    struct Case {
        const char *cash, *card, *cheque, *credit;
        int pipe;
        int firstPositive;
    };
    // Both functions pick the form of the first positive amount in the order cash, card, cheque,
    // credit, which are forms 1, 2, 7 and 10 here. With no positive amount the answer is 1, and a
    // negative card before a cheque still gives 7.
    const Case cases[] = {
        {"0", "0", "25", "0", 7, 7},   {"30", "0", "0", "0", 1, 1},   {"0", "0", "0", "0", 1, 1},
        {"0", "10", "0", "0", 2, 2},   {"0", "0", "0", "5", 10, 10},  {"5", "10", "0", "0", 1, 1},
        {"0", "-5", "0", "0", 1, 1},   {"0", "-5", "10", "0", 7, 7},  {"-1", "2", "0", "0", 2, 2},
    };
    for (const Case& c : cases) {
        const PaymentAmounts a{money(c.cash), money(c.card), money(c.cheque), money(c.credit)};
        EXPECT_EQ(pipePaymentForm(a), c.pipe) << c.cash << " " << c.card << " " << c.cheque << " " << c.credit;
        EXPECT_EQ(formOfFirstPositive(a, 1), c.firstPositive) << c.cash << " " << c.card << " " << c.cheque;
    }
    // wholeTotalIn puts the whole total into one payment of the given form.
    const QVector<ImportedPayment> whole = wholeTotalIn(7, money("130"));
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole[0].idFormaPago, 7);
    EXPECT_EQ(whole[0].valor, money("130"));
}

TEST(PaymentPlans, CommaFilesSpreadTheTotal)
{
    struct Case {
        const char *cash, *card, *cheque, *credit, *total;
        QStringList rows;  // form:amount
    };
    // Amounts are taken in order, so 100 cash and 50 card against 130 give 100 and 30. In these
    // cases a shortfall goes to the last form given: 30 cash becomes 130, and 50/30/40 leaves the
    // cheque at 50. All zero puts the whole total in cash.
    const Case cases[] = {
        {"100", "50", "0", "0", "130", {"1:100.00", "2:30.00"}},
        {"0", "0", "0", "0", "130", {"1:130.00"}},
        {"30", "0", "0", "0", "130", {"1:130.00"}},
        {"50", "30", "40", "0", "130", {"1:50.00", "2:30.00", "7:50.00"}},
        {"10", "10", "10", "100", "130", {"1:10.00", "2:10.00", "7:10.00", "10:100.00"}},
        {"10", "10", "10", "1", "20", {"1:10.00", "2:10.00", "7:10.00"}},
        // A zero cash row: the payment rule of the window refuses it when it is stored.
        {"0", "50", "0", "0", "50", {"1:0.00", "2:50.00"}},
    };
    for (const Case& c : cases) {
        QStringList rows;
        for (const ImportedPayment& p : allocateCommaPayments(
                 {money(c.cash), money(c.card), money(c.cheque), money(c.credit)}, money(c.total)))
            rows << QString("%1:%2").arg(p.idFormaPago).arg(p.valor.toString(2));
        EXPECT_EQ(rows, c.rows) << c.cash << " " << c.card << " " << c.cheque << " " << c.credit;
    }
}

// The four queries of "Ventas por Factura" on a real database.
#include "Errors.h"
#include "GroupedReportModel.h"
#include "QtPrinters.h"
#include "SalesData.h"
#include "TestEnvironment.h"
#include "VentasPorFactura.h"

#include <gtest/gtest.h>

namespace {
const QDate kMarch5(2024, 3, 5);

// Each test gets its own TestEnvironment. The order of the members matters: `env` is declared
// first, so it is built before `data` and `report`, which take `env.dm()` and `env.db()` in their
// initializers. Moving `env` below them would hand them an environment that is not yet
// constructed.
struct SalesQueries : ::testing::Test {
    TestEnvironment env;
    SalesData data{env.dm()};
    VentasPorFactura report{env.db()};

    const ReportTable& table(SalesTab tab) { return *report.table(tab); }
    // Reads the displayed text of one field for every row, in the order the query returned them.
    // Expectations therefore compare formatted strings such as "10.70" and also pin the row order.
    QStringList column(SalesTab tab, const char* field)
    {
        const ReportTable& t = table(tab);
        QStringList values;
        for (int r = 0; r < t.rowCount(); ++r)
            values << t.display(r, t.columnOf(field));
        return values;
    }
    // Sums the column through a GroupedReportModel built over the same columns and table. It
    // formats the result with the column's own scale and "#,##0.00", so footers compare as
    // two-decimal strings; for example, 26.75 and -10.70 give "16.05".
    QString footer(SalesTab tab, const char* field)
    {
        GroupedReportModel model(VentasPorFactura::columns(tab));
        model.setTable(report.table(tab));
        const int c = table(tab).columnOf(field);
        return formatScaled(model.footerSum(c), table(tab).column(c).scale, "#,##0.00");
    }
    // An invoice of one line paid in cash.
    qint64 sale(const QDate& fecha, const QString& documento, const QString& total = "10.70")
    {
        // The field order matches the credit note below, where "0.70" shows as IMPUESTO. A sale
        // therefore has subtotal = total and no tax, so every tab shows it as one row of the same
        // amount.
        const qint64 id = data.document({fecha, 1, documento, "CLIENTE", total, "0", total});
        data.line(id, "A-1", "TORNILLO", "1", total);
        // Form 1 is the form that shows under EFECTIVO in the payment-group tab, so the whole
        // total is cash.
        data.payment(id, 1, total);
        return id;
    }
};

TEST_F(SalesQueries, ARangeIncludesBothOfItsDays)
{
    // One invoice per day from the 4th to the 7th, named F-4 to F-7, so each range's expected list
    // can be read off its days.
    for (int day = 4; day <= 7; ++day)
        sale(QDate(2024, 3, day), QString("F-%1").arg(day));
    // The cases cover a single day (only F-5), both ends of a two-day range, a whole month (all
    // four), and a reversed range (7th to 5th), which yields no rows rather than an error.
    const struct {
        QDate start, end;
        QStringList documents;
    } cases[] = {
        {kMarch5, kMarch5, {"F-5"}},
        {kMarch5, kMarch5.addDays(1), {"F-5", "F-6"}},
        {QDate(2024, 3, 1), QDate(2024, 3, 31), {"F-4", "F-5", "F-6", "F-7"}},
        {kMarch5.addDays(2), kMarch5, {}},
    };
    for (const auto& c : cases) {
        // Labels each failure with its range, for example "05/03-06/03", since the same
        // expectations run for every case.
        SCOPED_TRACE((c.start.toString("dd/MM") + "-" + c.end.toString("dd/MM")).toStdString());
        report.obtenerDatos(c.start, c.end);
        // All four tabs must list the same documents in the same order; the streamed query name
        // tells which tab differed.
        for (SalesTab tab : kSalesTabs)
            EXPECT_EQ(column(tab, "DOCUMENTO"), c.documents) << VentasPorFactura::info(tab).queryName.toStdString();
    }
}

TEST_F(SalesQueries, ADocumentOfAnotherDayAmongTheRangesKeysIsLeftOutOfEveryTab)
{
    sale(kMarch5, "F-1");
    // F-2's key falls between F-1's and F-3's, but its date is the 1st. A selection by the span of
    // the range's keys would pick it up, so the expectation requires every tab to drop it.
    sale(kMarch5.addDays(-4), "F-2");  // entered late, dated earlier: its key lies inside the range's
    sale(kMarch5, "F-3");
    report.obtenerDatos(kMarch5, kMarch5);
    for (SalesTab tab : kSalesTabs)
        EXPECT_EQ(column(tab, "DOCUMENTO"), QStringList({"F-1", "F-3"})) << VentasPorFactura::info(tab).queryName.toStdString();
}

TEST_F(SalesQueries, DocumentsWhoseKeysLieFarApartAreJoinedToTheirLinesAndPayments)
{
    sale(kMarch5, "F-1");
    const qint64 far = 50'000'000;  // another desk's or an imported series
    // Inserted directly so the document gets the key 50,000,000, far from the keys `data.document`
    // hands out, while keeping the same date, transaction 1 and a total of 5.
    env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                        "SUBTOTAL, DESCUENTO, IMPUESTO, TOTAL) VALUES (?, ?, 1, 'F-2', 'CLIENTE', 5, 0, 0, 5)",
                        {far, kMarch5});
    data.line(far, "B-2", "ARANDELA", "1", "5");
    // Form 2 is the form that shows under TARJETA, so the expectation below checks that this
    // far-off document's payment is joined: F-1 (cash) shows 0.00 there and F-2 shows 5.00.
    data.payment(far, 2, "5");
    report.obtenerDatos(kMarch5, kMarch5);
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "DOCUMENTO"), QStringList({"F-1", "F-2"}));
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "SUBTOTAL"), QStringList({"10.70", "5.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoAP, "TARJETA"), QStringList({"0.00", "5.00"}));
}

TEST_F(SalesQueries, ACreditNoteCountsNegativeInEveryTab)
{
    sale(kMarch5, "F-1", "26.75");
    // Transaction 2 marks the credit note: subtotal 10.00, tax 0.70, total 10.70, paid with form
    // 1.
    const qint64 nc = data.document({kMarch5, 2, "NC-1", "CLIENTE", "10.00", "0.70", "10.70"});
    data.line(nc, "A-1", "TORNILLO", "1", "10.00");
    data.payment(nc, 1, "10.70");
    report.obtenerDatos(kMarch5, kMarch5);

    EXPECT_EQ(column(SalesTab::Detallado, "TRANSACCION"), QStringList({"Factura", "Nota de Credito"}));
    EXPECT_EQ(column(SalesTab::Detallado, "SUBTOTAL"), QStringList({"26.75", "-10.00"}));
    EXPECT_EQ(column(SalesTab::Detallado, "IMPUESTO"), QStringList({"0.00", "-0.70"}));
    EXPECT_EQ(column(SalesTab::Detallado, "TOTAL"), QStringList({"26.75", "-10.70"}));
    // 26.75 - 10.70 = 16.05. The footer nets the note against the invoice instead of adding it.
    EXPECT_EQ(footer(SalesTab::Detallado, "TOTAL"), "16.05");
    EXPECT_EQ(column(SalesTab::DetalladoAP, "EFECTIVO"), QStringList({"26.75", "-10.70"}));
    EXPECT_EQ(column(SalesTab::DetalladoAP, "TARJETA"), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoAP, "TOTAL"), QStringList({"26.75", "-10.70"}));
    EXPECT_EQ(footer(SalesTab::DetalladoAP, "EFECTIVO"), "16.05");
    EXPECT_EQ(column(SalesTab::DetalladoFP, "TCL"), QStringList({"26.75", "-10.70"}));
    // The quantity is negated too and shown with three decimals.
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "CANTIDAD"), QStringList({"1.000", "-1.000"}));
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "SUBTOTAL"), QStringList({"26.75", "-10.00"}));
    // Lines carry no tax here, so the product footer nets the subtotals: 26.75 - 10.00 = 16.75.
    EXPECT_EQ(footer(SalesTab::DetalladoProducto, "SUBTOTAL"), "16.75");
}

TEST_F(SalesQueries, ACreditNotePaidTwoWaysIsSubtractedOnce)
{
    // A note with no lines, paid 5.00 by form 1 and 5.70 by form 2.
    const qint64 nc = data.document({kMarch5, 2, "NC-2", "CLIENTE", "10.00", "0.70", "10.70"});
    data.payment(nc, 1, "5.00");
    data.payment(nc, 2, "5.70");
    report.obtenerDatos(kMarch5, kMarch5);
    // Each payment gets its own row, negative in its own group's column and 0.00 in the other.
    EXPECT_EQ(column(SalesTab::DetalladoAP, "EFECTIVO"), QStringList({"-5.00", "0.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoAP, "TARJETA"), QStringList({"0.00", "-5.70"}));
    // The footer must equal -(5.00 + 5.70) = -10.70, so the note's 10.70 is not counted again for
    // each of its two payments.
    EXPECT_EQ(footer(SalesTab::DetalladoAP, "TOTAL"), "-10.70");
}

TEST_F(SalesQueries, ProductTabListsSoldLinesWithTheirExactSubTotal)
{
    data.seller(7, "ANA");
    SalesData::Doc doc{kMarch5, 1, "F-1"};
    doc.idVendedor = 7;
    const qint64 id = data.document(doc);
    // For the line A-1, 2 × 3.333 = 6.666; the discount of 10 shows in its own column and is not
    // taken from SUBTOTAL.
    data.line(id, "A-1", "TORNILLO", "2", "3.333", "10", 2);
    // A zero-price line and a zero-quantity line; both must be left out, which leaves two rows.
    data.line(id, "T-0", "SOLO TEXTO", "3", "0");
    data.line(id, "Q-0", "SIN CANTIDAD", "0", "5");
    data.line(id, "B-2", "ARANDELA", "0.5", "1.2345", "0", 4);
    report.obtenerDatos(kMarch5, kMarch5);

    const ReportTable& t = table(SalesTab::DetalladoProducto);
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "CODPRODUCTO"), QStringList({"A-1", "B-2"}));
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "SUBTOTAL"), QStringList({"6.67", "0.62"}));
    const int subTotal = t.columnOf("SUBTOTAL");
    // The stored cell keeps 6.666 exactly, although the display rounds it to 6.67.
    EXPECT_EQ(scaledToDouble(t.cell(0, subTotal), t.column(subTotal).scale), 6.666);
    // With this column's scale, the cell holds 0.61725 times ten million.
    EXPECT_EQ(t.cell(1, subTotal), 6172500);  // 0.5 x 1.2345 = 0.61725, nothing dropped
    // PRICE shows three decimals, so 1.2345 displays as 1.235.
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "PRECIO"), QStringList({"3.333", "1.235"}));
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "DESCUENTO"), QStringList({"10.00", "0.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "IMPUESTO"), QStringList({"7.00", "15.00"}));
    // The seller comes from the document's `idVendedor` and repeats on each of its lines.
    EXPECT_EQ(column(SalesTab::DetalladoProducto, "VENDEDOR"), QStringList({"ANA", "ANA"}));
    // 6.666 + 0.61725 = 7.28325, formatted as "7.28". The footer sums the exact cells, not the
    // rounded ones.
    EXPECT_EQ(footer(SalesTab::DetalladoProducto, "SUBTOTAL"), "7.28");
}

TEST_F(SalesQueries, PaymentFormTabRepeatsFormsOneToFiveUnderDeposito)
{
    // Form 5 gets its own column, CASH, and is attached with 1, the group whose column is EFECTIVO
    // in this test.
    data.paymentForm(5, 1, "CASH");
    const qint64 id = data.document({kMarch5, 1, "F-1", "CLIENTE", "20", "0", "20"});
    data.payment(id, 5, "12.00");
    data.payment(id, 1, "5.00");
    data.payment(id, 10, "3.00");
    report.obtenerDatos(kMarch5, kMarch5);

    // The three payments give one row each, in the order form 5, form 1, form 10.
    EXPECT_EQ(column(SalesTab::DetalladoFP, "CASH"), QStringList({"12.00", "0.00", "0.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoFP, "TCL"), QStringList({"0.00", "5.00", "0.00"}));
    // Forms 5 and 1 are repeated under DEPOSITO, so their row totals double (12 → 24, 5 → 10).
    // Form 10 shows 0.00 in every one of these columns.
    EXPECT_EQ(column(SalesTab::DetalladoFP, "DEPOSITO"), QStringList({"12.00", "5.00", "0.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoFP, "TOTAL"), QStringList({"24.00", "10.00", "0.00"}));
    // By payment group the same payments count once: cash twice, credit once.
    EXPECT_EQ(column(SalesTab::DetalladoAP, "EFECTIVO"), QStringList({"12.00", "5.00", "0.00"}));
    EXPECT_EQ(column(SalesTab::DetalladoAP, "CREDITO"), QStringList({"0.00", "0.00", "3.00"}));
    // In the payment-group tab, the total is 12 + 5 + 3 = 20.00, matching the document.
    EXPECT_EQ(footer(SalesTab::DetalladoAP, "TOTAL"), "20.00");
}

TEST_F(SalesQueries, AFailingStatementLeavesTheTabsItDidNotFillEmpty)
{
    // A first successful reading, so the failure below must be seen to replace its results.
    report.obtenerDatos(kMarch5, kMarch5);
    const qint64 id = sale(kMarch5, "F-1");
    data.line(id, "X-1", "DESBORDA", "9000000000000000", "1");  // more thousandths than 64 bits hold
    // Detallado still lists F-1 after the throw, while DetalladoProducto, whose statement met the
    // overflowing line, is left with no rows.
    EXPECT_THROW(report.obtenerDatos(kMarch5, kMarch5), AppError);
    EXPECT_EQ(column(SalesTab::Detallado, "DOCUMENTO"), QStringList({"F-1"}));
    EXPECT_EQ(table(SalesTab::DetalladoProducto).rowCount(), 0);
    // The next range reads as usual: nothing of the failed reading is left behind.
    report.obtenerDatos(kMarch5.addDays(1), kMarch5.addDays(1));
    EXPECT_EQ(table(SalesTab::Detallado).rowCount(), 0);
}

TEST_F(SalesQueries, AMissingDateIsRefusedBeforeAnyQueryNamingTheOneMissing)
{
    const struct {
        QDate start, end;
        QString message;
    } cases[] = {
        {QDate(), kMarch5, "Ingrese la fecha inicial (Del) del rango."},
        {kMarch5, QDate(), "Ingrese la fecha final (Al) del rango."},
        {QDate(), QDate(), "Ingrese la fecha inicial (Del) y la fecha final (Al) del rango."},
    };
    for (const auto& c : cases) {
        try {
            // Each case must throw AppError with a message naming exactly the missing date or
            // dates; returning normally is reported as a failure.
            report.obtenerDatos(c.start, c.end);
            ADD_FAILURE() << "refused nothing: " << c.message.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(SalesTabs, QuickInvoicingShowsThePaymentFormTabInPlaceOfThePaymentGroupTab)
{
    const struct {
        int flag;
        bool ap, fp;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_TRUE(VentasPorFactura::tabShown(SalesTab::Detallado, c.flag));
        EXPECT_TRUE(VentasPorFactura::tabShown(SalesTab::DetalladoProducto, c.flag));
        EXPECT_EQ(VentasPorFactura::tabShown(SalesTab::DetalladoAP, c.flag), c.ap);
        EXPECT_EQ(VentasPorFactura::tabShown(SalesTab::DetalladoFP, c.flag), c.fp);
    }
}

TEST(SalesTabs, ANewWindowCoversTheMonthSoFar)
{
    EXPECT_EQ(VentasPorFactura::defaultRange(QDate(2024, 3, 15)), std::make_pair(QDate(2024, 3, 1), QDate(2024, 3, 15)));
    // On the first of a month, both ends of the range are the same day.
    EXPECT_EQ(VentasPorFactura::defaultRange(QDate(2024, 1, 1)), std::make_pair(QDate(2024, 1, 1), QDate(2024, 1, 1)));
}
}  // namespace

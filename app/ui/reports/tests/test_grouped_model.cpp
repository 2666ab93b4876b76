// Grouping, filtering, sorting and sums of the report grid's model.
#include "GroupedReportModel.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Kind, document, customer, total: five rows of three kinds.
std::shared_ptr<ReportTable> sales()
{
    // Column 0 is hidden from view but still used for grouping. Money is held as an integer with
    // four implied decimals, so 267500 shows as 26.75.
    auto t = std::make_shared<ReportTable>(ReportColumns{ReportColumn::text("TRANSACCION", "Transaccion").hide(),
                                                         ReportColumn::text("DOCUMENTO", "Documento"),
                                                         ReportColumn::text("NOMBRECLIENTE", "Nombre Cliente"),
                                                         ReportColumn::money("TOTAL", "Total")});
    // Kinds are interleaved, F-2 comes before F-1, and one name is lowercase. This lets the tests
    // tell group order from table order and check that filters ignore case.
    const struct {
        const char *kind, *doc, *name;
        qint64 total;
    } rows[] = {{"Nota de Credito", "NC-1", "Ana", -107000},
                {"Factura", "F-2", "Beto", 500000},
                {"Factura", "F-1", "ana maria", 267500},
                {"Nota de Debito", "ND-1", "Carla", 10000},
                {"Factura", "F-3", "Dora", 1000000}};
    for (const auto& r : rows) {
        const int row = t->appendRow();
        t->setText(row, 0, r.kind);
        t->setText(row, 1, r.doc);
        t->setText(row, 2, r.name);
        t->setNumber(row, 3, r.total);
    }
    return t;
}

// Headings and documents in display order, indented by level.
QStringList shown(const GroupedReportModel& m)
{
    // Headings are indented two spaces per level; data rows show their document from column 1.
    QStringList out;
    for (const auto& e : m.entries())
        out << (e.level >= 0 ? QString(e.level * 2, ' ') + m.groupText(e.node) : m.table().text(e.tableRow, 1));
    return out;
}

struct GroupedModel : ::testing::Test {
    // Each sales() call builds a new table; the model takes its columns from one and its data from
    // another in SetUp.
    GroupedReportModel model{sales()->columns()};
    void SetUp() override
    {
        model.setTable(sales());
        model.setGroupColumns({0});
    }
    // The footer sum of all five rows is 1670500, shown as 167.05.
    QString total() const { return formatScaled(model.footerSum(3), 4, "#,##0.00"); }
};

TEST_F(GroupedModel, GroupsByKindInKindOrderKeepingTheQueryOrderInside)
{
    // Groups are ordered by kind, not by first appearance, since the credit note comes first in
    // the table. Inside Factura, rows keep the table order F-2, F-1, F-3.
    EXPECT_EQ(shown(model), QStringList({"Transaccion : Factura (3)", "F-2", "F-1", "F-3",
                                         "Transaccion : Nota de Credito (1)", "NC-1", "Transaccion : Nota de Debito (1)",
                                         "ND-1"}));
    // The top level holds only the three headings. F-1 is the second row under Facturas, with its
    // total in column 3.
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex facturas = model.index(0, 0);
    EXPECT_TRUE(model.isGroup(facturas));
    EXPECT_EQ(model.rowCount(facturas), 3);
    const QModelIndex f1 = model.index(1, 1, facturas);
    EXPECT_FALSE(model.isGroup(f1));
    EXPECT_EQ(f1.data().toString(), "F-1");
    EXPECT_EQ(model.parent(f1), facturas);
    EXPECT_EQ(model.index(1, 3, facturas).data().toString(), "26.75");
    EXPECT_EQ(model.index(0, 3, facturas).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(total(), "167.05");
}

TEST_F(GroupedModel, FiltersIgnoreCaseAndTheSumsFollowThem)
{
    // "ANA" matches Ana and ana maria: 26.75 - 10.70 = 16.05. "-10.7" matches the shown text
    // -10.70. "zz" matches nothing and gives a zero sum. An empty filter shows everything.
    const struct {
        int column;
        const char* text;
        QStringList shown;
        const char* total;
    } cases[] = {
        {2, "ANA", {"Transaccion : Factura (1)", "F-1", "Transaccion : Nota de Credito (1)", "NC-1"}, "16.05"},
        {3, "-10.7", {"Transaccion : Nota de Credito (1)", "NC-1"}, "-10.70"},
        {1, "zz", {}, "0.00"},
        {1, "", {"Transaccion : Factura (3)", "F-2", "F-1", "F-3", "Transaccion : Nota de Credito (1)", "NC-1",
                 "Transaccion : Nota de Debito (1)", "ND-1"}, "167.05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        model.setFilter(c.column, c.text);
        EXPECT_EQ(shown(model), c.shown);
        EXPECT_EQ(total(), c.total);
        // The filter is cleared after each case so the cases do not stack.
        model.setFilter(c.column, {});
    }
}

TEST_F(GroupedModel, SortsInsideTheGroupsAndReversesTheGroupsWhenSortedByTheirColumn)
{
    // Descending by total inside Factura gives 100.00, 50.00, 26.75, which is F-3, F-2, F-1.
    model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(shown(model).mid(0, 4), QStringList({"Transaccion : Factura (3)", "F-3", "F-2", "F-1"}));
    // Sorting by the grouping column reverses the group order, so Nota de Debito comes first.
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(shown(model).first(), "Transaccion : Nota de Debito (1)");
}

TEST_F(GroupedModel, GroupsNestAndAFlatGridHasNoHeadings)
{
    // "F-" keeps only the invoices. The second group column nests one heading per customer, and
    // ana maria sorts before Beto, so the order does not follow raw character codes.
    model.setFilter(1, "F-");
    model.setGroupColumns({0, 2});
    EXPECT_EQ(shown(model), QStringList({"Transaccion : Factura (3)", "  Nombre Cliente : ana maria (1)", "F-1",
                                         "  Nombre Cliente : Beto (1)", "F-2", "  Nombre Cliente : Dora (1)", "F-3"}));
    // With no group columns, the filtered rows come back in table order with no headings.
    model.setGroupColumns({});
    EXPECT_EQ(shown(model), QStringList({"F-2", "F-1", "F-3"}));
    EXPECT_FALSE(model.isGroup(model.index(0, 0)));
}
}  // namespace

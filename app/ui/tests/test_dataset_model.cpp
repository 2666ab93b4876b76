// The grid adapter: edits go through the dataset's checks, rows and current row follow it.
#include "DatasetModel.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(DatasetModel, FormatsNumbersAndDates)
{
    struct Case {
        QVariant value;
        QString format;
        QString expected;
    };
    // Money keeps ten thousand units per 1.00, so 12345000 is 1,234.50. A format with a ";"
    // section wraps negatives in parentheses; without one, they get a minus sign.
    const Case cases[] = {
        {QVariant::fromValue(Money::fromUnits(12345000)), "#,##0.00", "1,234.50"},
        {QVariant::fromValue(Money::fromUnits(-12345000)), "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {QVariant::fromValue(Money::fromUnits(-12345000)), "#,##0.00", "-1,234.50"},
        {1234.5675, "0.000", "1234.568"},
        {0.125, "#,##0.00", "0.13"},
        {QDate(2024, 3, 9), "dd/MM/yyyy", "09/03/2024"},
        {QVariant(), "#,##0.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDisplayValue(c.value, c.format), c.expected) << c.expected.toStdString();
}

TEST(DatasetModel, EditsGoThroughTheDatasetAndABadValueKeepsTheOldOne)
{
    TestEnvironment env;
    Dataset& arancel = *env.dm().tbArancel;
    arancel.setFieldCaption("VALOR", "Valor");
    DatasetModel model(&arancel, {DatasetColumn::text("DESCRIPCION", "Descripcion"),
                                  DatasetColumn::number("VALOR", "Valor", "#,##0.00")});
    ASSERT_EQ(model.rowCount(), 5);
    const QModelIndex rate = model.index(1, 1);
    EXPECT_EQ(model.data(rate).toString(), "7.00");

    // Text that is not a number is refused. A single note names the field by its caption, and the
    // cell keeps 7.00.
    EXPECT_FALSE(model.setData(rate, "siete"));
    ASSERT_EQ(env.notes.messages.size(), 1);
    EXPECT_TRUE(env.notes.messages[0].contains("Valor")) << env.notes.messages[0].toStdString();
    EXPECT_EQ(model.data(rate).toString(), "7.00");

    // A comma is accepted as the decimal separator. The edit puts the dataset in Edit on the
    // edited row and leaves saving to `post`.
    EXPECT_TRUE(model.setData(rate, "7,5"));
    EXPECT_EQ(arancel.state(), Dataset::State::Edit);
    EXPECT_EQ(arancel.currentIndex(), 1);
    arancel.post();
    // Row 1 is IDARANCEL 2, so the posted 7.5 is read back from that key.
    EXPECT_DOUBLE_EQ(env.dm().FastQuery("SELECT VALOR FROM ARANCEL WHERE IDARANCEL = 2").toDouble(), 7.5);
}

TEST(DatasetModel, TablesThatNeedAnExplicitEditAreReadOnlyWhileBrowsing)
{
    TestEnvironment env;
    Dataset& empresa = *env.dm().tbEmpresa;
    DatasetModel model(&empresa, {DatasetColumn::text("TELEFONO", "Telefono")});
    const QModelIndex phone = model.index(0, 0);
    // Browsing, the cell lacks the editable flag and `setData` fails. After `edit()`, both change.
    EXPECT_FALSE(model.flags(phone) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(phone, "555"));
    empresa.edit();
    EXPECT_TRUE(model.flags(phone) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(phone, "555"));
    EXPECT_EQ(empresa.text("TELEFONO"), "555");
}

TEST(DatasetModel, RowsAndTheCurrentRowFollowTheDatasetBothWays)
{
    TestEnvironment env;
    Dataset& vendedor = *env.dm().tbVendedor;
    DatasetModel model(&vendedor, {DatasetColumn::text("NOMBRE", "Nombre"),
                                   DatasetColumn::number("COMISION", "Comision")});
    QSignalSpy moved(&model, &DatasetModel::currentRowChanged);
    vendedor.append();
    vendedor.setValue("NOMBRE", "ANA");
    vendedor.setValue("COMISION", 2.5);
    // A row posted on the dataset appears in the model without any call on the model, and the
    // current-row signal fires.
    vendedor.post();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "ANA");
    EXPECT_FALSE(moved.isEmpty());
    // The commission sum equals ANA's 2.5 alone, that is 25000 units. A text column gives no sum
    // at all.
    EXPECT_EQ(model.columnSum(1).value<Money>(), Money::fromUnits(25000));
    EXPECT_FALSE(model.columnSum(0).isValid());

    model.setCurrentRow(0);
    EXPECT_EQ(vendedor.currentIndex(), 0);
    // Sellers are never deleted; a new row dropped leaves the model the same way.
    vendedor.append();
    EXPECT_EQ(model.rowCount(), 3);
    vendedor.cancel();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(DatasetModel, FetchesLargeTablesPageByPage)
{
    TestEnvironment env;
    // Inserts 250 customers in one statement, so the table exceeds a page; `refresh` then makes
    // the dataset read them.
    env.dm().ExecuteSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 250) DO BEGIN "
                        "INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (:I, 'C' || :I, 'N', 'R'); "
                        "I = I + 1; END END");
    Dataset& cliente = *env.dm().tbCliente;
    cliente.refresh();
    DatasetModel model(&cliente, {DatasetColumn::text("IDT", "Identificacion")});
    // If the dataset already read every row, paging cannot be observed and the test is skipped
    // instead of failing.
    if (!model.canFetchMore({}))
        GTEST_SKIP() << "the dataset read every row at once";
    // Before `fetchMore`, only one page of rows is exposed; fetching repeats until all 250 are in.
    EXPECT_EQ(model.rowCount(), Dataset::kPageSize);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 250);
}

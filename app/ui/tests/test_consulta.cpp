// The look-up: columns by type, the width rule, the filter row and the chosen key.
#include "FilterRow.h"
#include "TConsultaIBX.h"
#include "TConsultaIBXfrm.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Answers look-ups without a display: optional filters, then the row to accept.
class ScriptedConsulta {
public:
    // Replaces the look-up presenter for this object's lifetime. The installed function records
    // the title, applies each filter to the query, records the rows left, and returns `row`.
    // `std::nullopt` plays a cancelled dialog, and -1 an acceptance with no row.
    ScriptedConsulta(std::optional<int> row, QList<QPair<int, QString>> filters = {})
    {
        // `=` copies `row` and `filters` into the function so they outlive the constructor's
        // arguments; `this` lets it write `shownTitle` and `shownRows`.
        previous_ = setConsultaPresenter([=, this](ConsultaQuery& q, const QString& titulo, QWidget*) {
            shownTitle = titulo;
            for (const auto& [column, text] : filters)
                q.setFilter(column, text);
            shownRows = q.rowCount();
            return row;
        });
    }
    // Restores the presenter that was in place, so each scoped block of a test answers with its
    // own script.
    ~ScriptedConsulta() { setConsultaPresenter(previous_); }
    QString shownTitle;
    // Stays -1 when no look-up was shown.
    int shownRows = -1;

private:
    ConsultaPresenter previous_;
};

void addCustomers(TdmGeneral& dm)
{
    dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, IDCLASIFICACIONCLIENTE) "
                  "VALUES (1, '8-123-456', 'Ferreteria Luna', 'Luna S.A.', 1)");
    dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, IDCLASIFICACIONCLIENTE) "
                  "VALUES (2, '8-999-100', 'Panaderia Sol', 'Sol S.A.', 1)");
    // The third customer has no IDCLASIFICACIONCLIENTE, which lets the tests check that look-ups
    // list unclassified customers as well.
    dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) VALUES (3, 'X-1', 'Sin Clase', 'S')");
}
}

TEST(Consulta, WidthFollowsTheColumnTypes)
{
    TestEnvironment env;
    const Database& db = env.db();
    ConsultaQuery fourTextsOneMoney(db, "SELECT IDT, NOMBRE, RAZONSOCIAL, EMAIL, CAST(1.5 AS NUMERIC(9,2)) AS M "
                                        "FROM CLIENTE");
    // Four text columns at 130 each, plus 75 for the money column, plus 25: 520 + 75 + 25 = 620.
    // This is the dialog width checked below.
    EXPECT_EQ(fourTextsOneMoney.dialogWidth(), 4 * 130 + 75 + 25);
    ConsultaQuery oneInteger(db, "SELECT IDARANCEL FROM ARANCEL");
    EXPECT_EQ(oneInteger.dialogWidth(), 417);
    EXPECT_EQ(oneInteger.columns()[0].kind, ConsultaColumn::Kind::Integer);
    // ARANCEL holds five rows in the test environment, the same count the dataset model test
    // relies on.
    EXPECT_EQ(oneInteger.recordCountText(), "No. Registros : 5");

    TConsultaIBXfrm dialog(fourTextsOneMoney, "Prueba");
    EXPECT_EQ(dialog.width(), 620);
    EXPECT_EQ(dialog.windowTitle(), "Prueba");
}

TEST(Consulta, FilterRowIsCaseInsensitiveWithWildcards)
{
    TestEnvironment env;
    addCustomers(env.dm());
    ConsultaQuery q(env.db(), "SELECT IDT, NOMBRE FROM CLIENTE ORDER BY IDCLIENTE");
    const struct {
        QString filter;
        int rows;
    } cases[] = {{"", 3}, {"luna", 1}, {"ERIA", 2}, {"%sol", 1}, {"p_nad%", 1}, {"sol", 1}, {"zz", 0}, {"%", 3}};
    for (const auto& c : cases) {
        q.setFilter(1, c.filter);
        EXPECT_EQ(q.rowCount(), c.rows) << c.filter.toStdString();
    }
    // The quote and SQL in this text match no name, and CLIENTE keeps its three rows, so the
    // filter text is used only as a value.
    q.setFilter(1, "'; DROP TABLE CLIENTE; --");
    EXPECT_EQ(q.rowCount(), 0);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 3);
    // The choices offered for column 0 still number three while the filter on column 1 leaves no
    // rows.
    EXPECT_EQ(q.filterChoices(0).size(), 3);
}

TEST(Consulta, CustomerLookUpReturnsTheKeyAndListsEveryCustomer)
{
    TestEnvironment env;
    addCustomers(env.dm());
    {
        // Row 0 after filtering "sol" is Panaderia Sol, so the key must be 2 and "codigo" must be
        // its IDT.
        ScriptedConsulta answer(0, {{1, "sol"}});
        TConsultaIBX lookup = consCliente();
        const std::optional<QVariant> key = lookup.execute();
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->toLongLong(), 2);
        EXPECT_TRUE(lookup.Acepta);
        EXPECT_EQ(lookup.FieldByName("codigo").toString(), "8-999-100");
        EXPECT_EQ(answer.shownTitle, "Consulta de Clientes");
    }
    {
        ScriptedConsulta answer(0);
        consCliente().execute();
        EXPECT_EQ(answer.shownRows, 3);  // "Sin Clase", stored without a class, too
    }
    {
        ScriptedConsulta answer(std::nullopt);
        TConsultaIBX lookup = consProducto();
        // A cancelled look-up returns no value and leaves Acepta false.
        EXPECT_FALSE(lookup.execute().has_value());
        EXPECT_FALSE(lookup.Acepta);
        EXPECT_EQ(answer.shownTitle, "Consulta de Productos/Servicios");
    }
}

TEST(Consulta, EmptyListAcceptsWithoutAKeyAndABadStatementIsShown)
{
    TestEnvironment env;
    {
        ScriptedConsulta answer(-1);
        // No movements exist, so the dialog is accepted without a row. `execute` still returns a
        // value, but that value is an invalid QVariant.
        const std::optional<QVariant> key = consMovimiento().execute();
        ASSERT_TRUE(key.has_value());
        EXPECT_FALSE(key->isValid());
    }
    TConsultaIBX broken(env.db(), {"SELECT NADA FROM NINGUNA"}, "Rota");
    // A statement that cannot be prepared returns nothing and leaves one note beginning with the
    // fixed error text.
    EXPECT_FALSE(broken.execute().has_value());
    ASSERT_EQ(env.notes.messages.size(), 1);
    EXPECT_TRUE(env.notes.messages[0].startsWith("Error...!!!, No se pudo crear la Consulta: "));
}

TEST(Consulta, DialogAcceptsWithEnterAndCancelsWithEscape)
{
    TestEnvironment env;
    addCustomers(env.dm());
    ConsultaQuery q(env.db(), "SELECT IDT, NOMBRE, IDCLIENTE FROM CLIENTE ORDER BY IDCLIENTE");
    {
        TConsultaIBXfrm dialog(q, "Clientes");
        dialog.filterRow()->setText(1, "sol");
        EXPECT_EQ(q.rowCount(), 1);
        // A zero-delay timer runs `aceptar` once `exec` has started its loop, so `exec` returns
        // without a display.
        QTimer::singleShot(0, &dialog, [&] { dialog.aceptar(); });
        dialog.exec();
        EXPECT_TRUE(dialog.Acepta);
        // `selectedRow` counts within the filtered rows: row 0 of the "sol" filter is customer 2.
        EXPECT_EQ(q.value(dialog.selectedRow(), "IDCLIENTE").toLongLong(), 2);
    }
    {
        TConsultaIBXfrm dialog(q, "Clientes");
        QTimer::singleShot(0, &dialog, [&] { dialog.cancelar(); });
        dialog.exec();
        EXPECT_FALSE(dialog.Acepta);
    }
}

TEST(Consulta, TypedFilterThenEnterTwiceChoosesTheRowTheFilterLeft)
{
    // As at the till: F1, part of a name, Enter to the list, Enter to take the row. The
    // filter cell offers its column's values in a list as one types; Enter there was taken
    // by that list and went no further.
    TestEnvironment env;
    addCustomers(env.dm());
    ConsultaQuery q(env.db(), "SELECT IDT, NOMBRE, IDCLIENTE FROM CLIENTE ORDER BY IDCLIENTE");
    TConsultaIBXfrm dialog(q, "Clientes");
    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* name = dialog.filterRow()->cell(1);
        name->setFocus();
        // Typing "pan" opens the cell's list of column values, so the first Enter can land on that
        // list.
        QTest::keyClicks(name, "pan");
        // Keys go to an open list first, as the window system hands them.
        for (int i = 0; i < 2; ++i) {
            QWidget* popup = QApplication::activePopupWidget();
            // Each Enter goes to the open list if there is one, otherwise to the widget holding
            // the cursor, as the window system would deliver it.
            QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key_Return);
        }
        // If two Enters did not accept the dialog, cancelling lets `exec` return, so the test
        // fails on Acepta instead of waiting forever.
        if (dialog.isVisible())
            dialog.cancelar();
    });
    dialog.exec();
    EXPECT_TRUE(dialog.Acepta);
    EXPECT_EQ(q.value(dialog.selectedRow(), "IDCLIENTE").toLongLong(), 2);
}

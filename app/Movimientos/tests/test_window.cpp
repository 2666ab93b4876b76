// The transaction window on the offscreen platform, driven from the keyboard.
#include "FiscalPrinting.h"
#include "HkaLibrary.h"
#include "InterfazFiscal.h"
#include "TestEnvironment.h"
#include "TfrmMovimiento.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Focuses the widget so the keys reach it, then sends Return so the field's own Enter handling
// runs once the text is in.
void typeInto(QWidget* w, const QString& text)
{
    w->setFocus();
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

// Types a cell's value: the first key opens the editor, Enter stores it.
void typeCell(QTableView* grid, int row, int column, const QString& text)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    // Only the first character goes to the grid: that key opens the cell's editor, which then
    // holds the focus, so the rest and the Return go to it. For "12.50", the "1" opens the editor
    // and "2.50" is typed into it.
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}
}

TEST(TransactionWindow, TypeASaleSeeTheTotalsAndDropIt)
{
    TestEnvironment env;
    // The printer library is cleared here and again at the end, so the test neither starts with
    // one nor leaves one behind.
    InterfazFiscal::instance().setLibrary(nullptr);
    TfrmMovimiento window(env.dm(), installFiscalPrinting);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    MovimientoModel& m = window.model();

    QTest::keyClick(&window, Qt::Key_F2);
    ASSERT_EQ(m.tbMovimiento.state(), Dataset::State::Insert);
    auto* kind = qobject_cast<QComboBox*>(window.editorOf(MovimientoModel::Field::Transaccion));
    ASSERT_TRUE(kind);
    kind->setFocus();
    // Down may move the selection, so it is set back to the first entry, which the check below
    // expects to be kind 1.
    QTest::keyClick(kind, Qt::Key_Down);
    if (kind->currentIndex() != 0)
        kind->setCurrentIndex(0);
    QTest::keyClick(kind, Qt::Key_Return);
    typeInto(window.editorOf(MovimientoModel::Field::Nombre), "JUAN PEREZ");

    QTableView* lines = window.linesGrid();
    lines->setFocus();
    ASSERT_EQ(m.tbMovimiento.state(), Dataset::State::Edit) << "the header is stored when the lines are entered";
    ASSERT_EQ(m.tbMovimiento.integer("TRANSACCION"), 1);
    typeCell(lines, 0, 1, "TORNILLO");
    typeCell(lines, 0, 3, "2");
    typeCell(lines, 0, 4, "12.50");
    EXPECT_EQ(m.tbMovimientoDetalle.text("DESCRIPCION"), "TORNILLO");
    EXPECT_EQ(m.tbMovimientoDetalle.money("PRECIO").toString(2), "12.50");
    window.paymentsGrid()->setFocus();  // leaving the lines stores the line
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTODETALLE").toInt(), 1);
    // Two at 12.50 make 25.00 on the line; the total of 26.75 is larger, so this checks the
    // model's totals and not just the line amount.
    EXPECT_EQ(m.tbMovimiento.money("TOTAL").toString(2), "26.75");
    bool totalShown = false;
    for (QLabel* label : window.findChildren<QLabel*>())
        totalShown = totalShown || label->text() == "26.75";
    EXPECT_TRUE(totalShown);

    // F4 drops the whole capture: the header and its line leave the database, and a new one can be
    // started.
    QTest::keyClick(&window, Qt::Key_F4);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO").toInt(), 0);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTODETALLE").toInt(), 0);
    EXPECT_TRUE(m.actNuevoEnabled());
    InterfazFiscal::instance().setLibrary(nullptr);
}

TEST(TransactionWindow, QuickInvoicingLayout)
{
    TestEnvironment env;
    // The settings are written before the window is built, so they are in place when it lays
    // itself out.
    env.dm().ExecuteSQL("UPDATE EMPRESA SET FLAGFACTURACIONRAPIDA = 1, IDIMPRESORA = 0");
    TfrmMovimiento window(env.dm(), {});
    window.show();
    EXPECT_FALSE(window.findChild<QWidget*>()->isHidden());
    EXPECT_TRUE(window.paymentsGrid()->isColumnHidden(2));
    EXPECT_TRUE(window.linesGrid()->isColumnHidden(5));
    EXPECT_EQ(window.linesGrid()->model()->flags(window.linesGrid()->model()->index(0, 1)) & Qt::ItemIsEditable, 0);
}

int main(int argc, char** argv)
{
    // The platform is set to offscreen only when none is given, so a run under a real display can
    // choose its own. It must be set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The grid over a dataset: filter row, look-up columns and footer sums.
#include "DataGrid.h"
#include "FilterRow.h"
#include "UiFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

TEST(DataGrid, FilterRowAndLookUpColumnOfPaymentForms)
{
    UiFixture ui;
    MasterWindow* w = ui.open("TfrmFormaPago");
    DataGrid* grid = w->grids().first();
    QAbstractItemModel* model = grid->view()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Agrupador Pago");
    EXPECT_EQ(model->index(1, 0).data().toString(), "TARJETA");

    grid->filterRow()->setText(1, "tarjeta");
    EXPECT_EQ(grid->visibleRows(), 2);
    grid->filterRow()->setText(1, "");
    EXPECT_EQ(grid->visibleRows(), 6);

    ASSERT_TRUE(model->setData(model->index(1, 0), 3));
    ui.run(NavigatorCommands::Command::Post);
    EXPECT_EQ(ui.env.dm().FastQuery("SELECT IDPAGO FROM FORMAPAGO WHERE IDFORMAPAGO = 2").toInt(), 3);
    EXPECT_EQ(model->index(1, 0).data().toString(), "CHEQUE");
    EXPECT_EQ(ui.env.dm().tbFormaPago->text("DESCPAGO"), "CHEQUE");
}

TEST(DataGrid, FooterSumsFollowTheRows)
{
    TestEnvironment env;
    DataGrid grid(env.dm().tbArancel,
                  {DatasetColumn::text("DESCRIPCION", "Descripcion"), DatasetColumn::number("VALOR", "Valor")},
                  "Ingresar Aquí, para definir filtros.");
    grid.addFooterSum("VALOR");
    EXPECT_EQ(SumaPieGrilla(grid, 1).value<Money>(), Money::fromInt(32));
    EXPECT_FALSE(SumaPieGrilla(grid, 0).isValid());  // no footer item
    env.dm().tbArancel->first();
    env.dm().tbArancel->edit();
    env.dm().tbArancel->setValue("VALOR", 1.5);
    EXPECT_EQ(SumaPieGrilla(grid, 1).value<Money>(), Money::fromUnits(335000));
    env.dm().tbArancel->cancel();
}

namespace {
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Typed as the operator types: each key to whatever holds the cursor by then.
void type(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
}

TEST(DataGrid, KeysLeaveTheGridForTheNextOneAndReachTheFilterRow)
{
    UiFixture ui;
    TdmGeneral& dm = ui.env.dm();
    MasterWindow* w = ui.open("TfrmAgrupador");
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    DataGrid* groups = w->grids()[0];
    DataGrid* subgroups = w->grids()[1];
    groups->focusCell(0, 0);

    // A new group typed, then Ctrl+Tab: what was typed is kept and the cursor is on the subgroups.
    press(Qt::Key_F2);
    ASSERT_EQ(dm.tbAgrupador->state(), Dataset::State::Insert);
    type("BEBIDAS");
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), subgroups->view());
    EXPECT_EQ(dm.tbAgrupador->text("DESCRIPCION"), "BEBIDAS");
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), groups->view());
    press(Qt::Key_F5);
    ASSERT_EQ(dm.tbAgrupador->state(), Dataset::State::Browse);

    // F2 adds to the grid holding the cursor.
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_F2);
    EXPECT_EQ(dm.tbSubAgrupador->state(), Dataset::State::Insert);
    EXPECT_EQ(dm.tbAgrupador->state(), Dataset::State::Browse);
    press(Qt::Key_Escape);
    ui.run(NavigatorCommands::Command::Cancel);

    // Up from the first row, or Ctrl+F from any, reaches the filter row; Down goes back.
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    groups->focusCell(0, 0);
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), groups->filterRow()->cell(0));
    type("bebi");
    EXPECT_EQ(groups->visibleRows(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), groups->view());
    EXPECT_EQ(groups->view()->currentIndex().data().toString(), "BEBIDAS");
    EXPECT_EQ(dm.tbAgrupador->text("DESCRIPCION"), "BEBIDAS");
    type("S");  // typing in a cell, Ctrl+F stores it on the way
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), groups->filterRow()->cell(0));
    EXPECT_EQ(groups->filterRow()->cell(0)->selectedText(), "bebi");
    EXPECT_EQ(dm.tbAgrupador->text("DESCRIPCION"), "S");
    ui.run(NavigatorCommands::Command::Cancel);

    // A window with one grid only: Ctrl+Tab goes on to the next child window, as elsewhere.
    ui.open("TfrmVendedor")->grids().first()->focusCell(0, 0);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QMdiSubWindow* agrupador = ui.window->childWindow("TfrmAgrupador");
    EXPECT_EQ(agrupador->mdiArea()->activeSubWindow(), agrupador);
    EXPECT_TRUE(ui.env.notes.messages.isEmpty()) << ui.env.notes.messages.join('|').toStdString();
}

// The grid over a dataset: filter row, look-up columns and footer sums.
#include "DataGrid.h"
#include "FilterRow.h"
#include "UiFixture.h"

#include <QTableView>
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

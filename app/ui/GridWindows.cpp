/*
 * Builds the master windows that are only grids. TfrmGrid lays out one grid from a
 * GridWindowSetup, and the setup functions below supply its table, caption and columns.
 * TfrmAgrupador stacks two grids, over the product group and subgroup tables, with a highlighted
 * caption bar between them. Each grid is made through addGrid, so the base window tracks it for
 * focus, commits and the checks on close.
 */
#include "GridWindows.h"

#include "TdmGeneral.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmGrid::TfrmGrid(const GridWindowSetup& setup, QWidget* parent)
    : MasterWindow(setup.className, setup.caption, setup.table, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(addGrid(setup.table, setup.columns));
    resize(560, 380);
}

TfrmAgrupador::TfrmAgrupador(TdmGeneral& dm, QWidget* parent)
    : MasterWindow("TfrmAgrupador", "Agrupador Productos", dm.tbAgrupador, parent)
{
    auto* bar = new QLabel("   Sub Agrupador de productos", this);
    bar->setObjectName("barSubAgrupador");
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Highlight);
    bar->setForegroundRole(QPalette::HighlightedText);
    // Six pixels above the label's natural height leave room around the text, because the bar
    // fills its background with the highlight colour.
    bar->setMinimumHeight(bar->sizeHint().height() + 6);
    QFont bold = bar->font();
    bold.setBold(true);
    bar->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    // The stretch factors 3 and 2 give the group grid three fifths of the spare height and the
    // subgroup grid two fifths.
    layout->addWidget(addGrid(dm.tbAgrupador, {DatasetColumn::text("DESCRIPCION", "Descripcion")}), 3);
    layout->addWidget(bar);
    layout->addWidget(addGrid(dm.tbSubAgrupador, {DatasetColumn::text("DESCRIPCION", "Descripcion")}), 2);
    resize(520, 460);
}

GridWindowSetup formaPagoSetup(TdmGeneral& dm)
{
    // The payment group column is a look-up whose choices are read from tbPago when this setup is
    // built, so each call fetches that whole table again.
    return {"TfrmFormaPago", "Forma de Pago", dm.tbFormaPago,
            {DatasetColumn::lookup("IDPAGO", "Agrupador Pago", choicesOf(dm.tbPago, "IDPAGO", "DESCRIPCION"), 180),
             DatasetColumn::text("DESCRIPCION", "Forma de Pago")}};
}

GridWindowSetup clasificacionClienteSetup(TdmGeneral& dm)
{
    return {"TfrmClasificacionCliente", "Clasificacion Cliente", dm.tbClasificacionCliente,
            {DatasetColumn::text("DESCRIPCION", "Descripcion")}};
}

GridWindowSetup impuestoSetup(TdmGeneral& dm)
{
    return {"TfrmImpuesto", "Impuesto", dm.tbArancel,
            {DatasetColumn::text("DESCRIPCION", "Descripcion", 260), DatasetColumn::number("VALOR", "Valor", "#,##0.00")}};
}

GridWindowSetup vendedorSetup(TdmGeneral& dm)
{
    return {"TfrmVendedor", "Vendedor", dm.tbVendedor, {DatasetColumn::text("NOMBRE", "Nombre")}};
}

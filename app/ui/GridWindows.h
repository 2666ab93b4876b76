#pragma once
// The master windows that are grids only: payment forms, customer classes, tax rates,
// sellers, and product groups with their subgroups.
#include "MasterWindow.h"

class TdmGeneral;

// One grid over one shared table.
struct GridWindowSetup {
    QString className;
    QString caption;
    Dataset* table;
    QVector<DatasetColumn> columns;
};

class TfrmGrid : public MasterWindow {
    Q_OBJECT
public:
    TfrmGrid(const GridWindowSetup& setup, QWidget* parent = nullptr);
};

class TfrmAgrupador : public MasterWindow {
    Q_OBJECT
public:
    TfrmAgrupador(TdmGeneral& dm, QWidget* parent = nullptr);
};

GridWindowSetup formaPagoSetup(TdmGeneral& dm);
GridWindowSetup clasificacionClienteSetup(TdmGeneral& dm);
GridWindowSetup impuestoSetup(TdmGeneral& dm);
GridWindowSetup vendedorSetup(TdmGeneral& dm);

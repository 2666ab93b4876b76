#pragma once
// The master windows that are grids only: payment forms, customer classes, tax rates,
// sellers, and product groups with their subgroups.
#include "MasterWindow.h"

class TdmGeneral;

// One grid over one shared table.
struct GridWindowSpec {
    QString className;
    QString caption;
    Dataset* table;
    QVector<DatasetColumn> columns;
};

class TfrmGrid : public MasterWindow {
    Q_OBJECT
public:
    TfrmGrid(const GridWindowSpec& spec, QWidget* parent = nullptr);
};

class TfrmAgrupador : public MasterWindow {
    Q_OBJECT
public:
    TfrmAgrupador(TdmGeneral& dm, QWidget* parent = nullptr);
};

GridWindowSpec formaPagoSpec(TdmGeneral& dm);
GridWindowSpec clasificacionClienteSpec(TdmGeneral& dm);
GridWindowSpec impuestoSpec(TdmGeneral& dm);
GridWindowSpec vendedorSpec(TdmGeneral& dm);

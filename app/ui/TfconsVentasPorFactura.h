#pragma once
// "Ventas por Factura": sales of a date range by document, by payment group, by product
// and by payment form, each in a tab with a grouped grid, filters and footer sums.
#include "ReportWindow.h"
#include "VentasPorFactura.h"

#include <QWidget>

class DateBox;
class QAction;
class QTabWidget;
class TdmGeneral;

class TfconsVentasPorFactura : public QWidget, public ReportWindow {
    Q_OBJECT
public:
    explicit TfconsVentasPorFactura(TdmGeneral& dm, QWidget* parent = nullptr);

    DateBox* fechaDel() const { return del_; }
    DateBox* fechaAl() const { return al_; }
    QTabWidget* tabs() const { return tabs_; }
    ReportGrid* grid(SalesTab tab) const { return grids_[static_cast<int>(tab)]; }

    // "Obtener Datos (F9)": runs the four queries for the range and expands every group.
    void acObtenerDatosExecute();

    QAction* queryAction() const override { return acObtenerDatos_; }
    QList<ReportGrid*> exportedGrids() const override;
    QString gridTitle(const ReportGrid* grid) const override;
    ReportGrid* printedGrid() const override;

private:
    QWidget* buildRangeBar();
    // Shows the next shown tab after (1) or before (-1) the current one, round the end.
    void turnTab(int step);

    VentasPorFactura report_;
    DateBox* del_ = nullptr;
    DateBox* al_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<ReportGrid*, 4> grids_{};
    QAction* acObtenerDatos_ = nullptr;
};

// Registers the sales window with the main window's menu.
void registerSalesReport(TdmGeneral& dm);

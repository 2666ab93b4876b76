#pragma once
// The report commands of the main window's "General" bar, acting on the active child
// window: "Obtener Datos (F9)" (the window's own query when it has one), "Exportar a Web
// (F10)", "Exporta a Excel (F11)", "Vista Previa (F12)", and the toggles "Filtros" and
// "Grupos" for the filter rows and group boxes of its grids.
#include "GridExport.h"
#include "ReportPrinter.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMdiArea;
class QWidget;
class ReportPreview;
class TdmGeneral;

class ReportCommands : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* obtenerDatos;
        QAction* exportarWeb;
        QAction* exportaExcel;
        QAction* vistaPrevia;
        QAction* filtros;
        QAction* grupos;
    };

    ReportCommands(QMdiArea* area, TdmGeneral& dm, Actions actions, QObject* parent = nullptr);

    // Refreshes the commands for the child window being activated (null: none active).
    void Parametros(QWidget* child);
    // A child window closed: the commands follow whichever is active now.
    void CerrarMDIChild();

    void obtenerDatos();
    void genExportar();
    void genExportarHTML();
    void genImprimir();
    void genFiltro();
    void genVerGrupos();

    // The grids a child window exports, each with its title.
    static std::vector<std::unique_ptr<GridExportSource>> exportSources(QWidget* child);
    // "<temporary folder>/<window name>.<extension>".
    static QString exportPath(const QWidget* child, const QString& extension);
    PrintHeader printHeader(const QWidget* child) const;

    // How a preview is shown; tests replace the dialog.
    std::function<void(const ReportPreview& preview, QWidget* child)> showPreview;

private:
    QWidget* activeChild() const;
    void exportTo(const QString& extension,
                  const std::function<void(const QString& path, const QList<const GridExportSource*>&)>& write);

    QMdiArea* area_;
    TdmGeneral& dm_;
    Actions actions_;
};

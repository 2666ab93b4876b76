/*
 * Wires the main window's report actions to whichever MDI child is active. Each activation
 * re-enables the actions from the grids that child holds and re-applies the Filtros and Grupos
 * toggles to it. An export gathers one GridExportSource per grid, writes a file in gRutaTemporal
 * named after the child's objectName and opens it with the desktop's program. Printing builds a
 * ReportPreview over the child's printed grid, with a header of title, tbEmpresa's RAZONSOCIAL,
 * user, host and database server.
 */
#include "ReportCommands.h"

#include "DataGrid.h"
#include "DataGridExport.h"
#include "DesktopServices.h"
#include "Errors.h"
#include "FilterRow.h"
#include "Globals.h"
#include "HtmlExport.h"
#include "Notifier.h"
#include "ReportGrid.h"
#include "ReportPreview.h"
#include "ReportWindow.h"
#include "TdmGeneral.h"
#include "XlsxExport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

namespace {
// Above this page count genImprimir asks before building the preview; 300 pages or fewer go
// straight to it.
constexpr int kPagesWithoutAsking = 300;

// The server of a "host:alias" or "host/port:path" connection; "LOCAL" for a file.
QString serverOf(const QString& database)
{
    // A colon at index 0 or 1, or none at all (-1), counts as local, so "C:\db.fdb" gives LOCAL.
    // Otherwise the text before the colon is cut at its first '/': "srv/3050:/data/x.fdb" gives
    // "srv".
    const qsizetype colon = database.indexOf(':');
    if (database.startsWith('/') || colon <= 1)
        return "LOCAL";
    return database.left(colon).section('/', 0, 0);
}

// The login name of the computer's user.
QString userName()
{
    // Falls back to the USER environment variable when the password database has no entry for the
    // process's user id.
    if (const passwd* account = getpwuid(getuid()))
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
}

// isHidden only reports a widget hidden itself, so a grid inside a page that is not showing still
// counts.
QList<DataGrid*> dataGrids(QWidget* child)
{
    QList<DataGrid*> grids;
    for (DataGrid* grid : child->findChildren<DataGrid*>())
        if (!grid->isHidden())
            grids << grid;
    return grids;
}
}

ReportCommands::ReportCommands(QMdiArea* area, TdmGeneral& dm, Actions actions, QObject* parent)
    : QObject(parent), area_(area), dm_(dm), actions_(actions)
{
    actions_.filtros->setCheckable(true);
    actions_.filtros->setChecked(true);  // the grids open with their filter rows
    actions_.grupos->setCheckable(true);
    connect(actions_.obtenerDatos, &QAction::triggered, this, &ReportCommands::obtenerDatos);
    connect(actions_.exportarWeb, &QAction::triggered, this, &ReportCommands::genExportarHTML);
    connect(actions_.exportaExcel, &QAction::triggered, this, &ReportCommands::genExportar);
    connect(actions_.vistaPrevia, &QAction::triggered, this, &ReportCommands::genImprimir);
    connect(actions_.filtros, &QAction::toggled, this, &ReportCommands::genFiltro);
    connect(actions_.grupos, &QAction::toggled, this, &ReportCommands::genVerGrupos);
    // Each activation refreshes the actions for the new child; the call below leaves only Obtener
    // Datos enabled until a window opens.
    connect(area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { Parametros(w ? w->widget() : nullptr); });
    Parametros(nullptr);
}

QWidget* ReportCommands::activeChild() const
{
    QMdiSubWindow* active = area_->activeSubWindow();
    return active ? active->widget() : nullptr;
}

void ReportCommands::Parametros(QWidget* child)
{
    // Obtener Datos stays enabled even with no child; obtenerDatos does nothing unless the child
    // is a ReportWindow with a query action.
    actions_.obtenerDatos->setEnabled(true);
    actions_.exportarWeb->setEnabled(false);
    actions_.exportaExcel->setEnabled(false);
    actions_.vistaPrevia->setEnabled(false);
    if (!child)
        return;
    // Export needs at least one ReportGrid, hidden ones included, or one visible DataGrid.
    if (child->findChildren<ReportGrid*>().size() + dataGrids(child).size() > 0) {
        actions_.exportarWeb->setEnabled(true);
        actions_.exportaExcel->setEnabled(true);
    }
    if (auto* report = dynamic_cast<ReportWindow*>(child); report && report->printedGrid())
        actions_.vistaPrevia->setEnabled(true);
    genFiltro();
    genVerGrupos();
}

void ReportCommands::CerrarMDIChild()
{
    // A zero-delay timer reads the active window after the current event has been handled, not
    // while the closing window may still be active.
    QTimer::singleShot(0, this, [this] { Parametros(activeChild()); });
}

void ReportCommands::obtenerDatos()
{
    if (auto* report = dynamic_cast<ReportWindow*>(activeChild()); report && report->queryAction())
        report->queryAction()->trigger();
}

void ReportCommands::genFiltro()
{
    QWidget* child = activeChild();
    if (!child)
        return;
    const bool shown = actions_.filtros->isChecked();
    for (ReportGrid* grid : child->findChildren<ReportGrid*>())
        grid->setFilterRowShown(shown);
    for (DataGrid* grid : child->findChildren<DataGrid*>()) {
        if (!shown)  // a hidden filter row leaves no row out unseen
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                grid->filterRow()->setText(c, {});
        grid->filterRow()->setVisible(shown);
    }
}

void ReportCommands::genVerGrupos()
{
    if (QWidget* child = activeChild())
        for (ReportGrid* grid : child->findChildren<ReportGrid*>())
            grid->setGroupBoxShown(actions_.grupos->isChecked());
}

std::vector<std::unique_ptr<GridExportSource>> ReportCommands::exportSources(QWidget* child)
{
    std::vector<std::unique_ptr<GridExportSource>> sources;
    // A ReportWindow chooses its exported grids and their titles, and its DataGrids are not added.
    // Other children export each visible DataGrid: one grid takes the window title, several take
    // "title - stem", e.g. "Ventas - clientes".
    if (auto* report = dynamic_cast<ReportWindow*>(child)) {
        for (ReportGrid* grid : report->exportedGrids())
            sources.push_back(grid->exportSource(report->gridTitle(grid)));
        return sources;
    }
    const QList<DataGrid*> grids = dataGrids(child);
    for (DataGrid* grid : grids)
        sources.push_back(std::make_unique<DataGridExport>(
            *grid, grids.size() == 1 ? child->windowTitle() : child->windowTitle() + " - " + grid->dataset()->stem()));
    return sources;
}

QString ReportCommands::exportPath(const QWidget* child, const QString& extension)
{
    return QDir(gRutaTemporal).filePath(child->objectName() + "." + extension);
}

void ReportCommands::exportTo(
    const QString& extension,
    const std::function<void(const QString& path, const QList<const GridExportSource*>&)>& write)
{
    QWidget* child = activeChild();
    if (!child)
        return;
    // sources owns the exporters; the raw pointers in grids stay valid only until this function
    // returns.
    const std::vector<std::unique_ptr<GridExportSource>> sources = exportSources(child);
    if (sources.empty())
        return;
    QList<const GridExportSource*> grids;
    for (const auto& s : sources)
        grids << s.get();
    const QString path = exportPath(child, extension);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        write(path, grids);
    } catch (const AppError& e) {
        QApplication::restoreOverrideCursor();
        notifier().message(e.message(), Notifier::Kind::Error);
        return;
    }
    QApplication::restoreOverrideCursor();
    // With no program for the file type, the operator is still told where the file was written.
    if (!openExternal(QUrl::fromLocalFile(path)))
        notifier().message(QString("El archivo se guardo en \"%1\", pero no hay un programa para abrirlo.").arg(path),
                           Notifier::Kind::Information);
}

void ReportCommands::genExportar()
{
    exportTo("xlsx", [](const QString& path, const QList<const GridExportSource*>& grids) { exportXlsx(path, grids); });
}

void ReportCommands::genExportarHTML()
{
    QWidget* child = activeChild();
    const QString title = child ? child->windowTitle() : QString();
    exportTo("html", [title](const QString& path, const QList<const GridExportSource*>& grids) {
        exportHtml(path, title, grids);
    });
}

PrintHeader ReportCommands::printHeader(const QWidget* child) const
{
    // The server comes from serverOf on the main database's name, so a local database file prints
    // as LOCAL.
    return {"Reporte de " + child->windowTitle(),
            dm_.tbEmpresa->text("RAZONSOCIAL"),
            userName(),
            QSysInfo::machineHostName(),
            serverOf(dm_.DbPrincipal.connection().databaseName()),
            QDateTime::currentDateTime()};
}

void ReportCommands::genImprimir()
{
    QWidget* child = activeChild();
    auto* report = dynamic_cast<ReportWindow*>(child);
    ReportGrid* grid = report ? report->printedGrid() : nullptr;
    if (!grid)
        return;
    const std::unique_ptr<GridExportSource> source = grid->exportSource(report->gridTitle(grid));
    const ReportPreview preview(*source, printHeader(child));
    // A set showPreview receives the preview instead of the dialog, skipping the page count and
    // the question.
    if (showPreview) {
        showPreview(preview, child);
        return;
    }
    // This printer only counts pages with the report's page layout; the dialog builds its own
    // printer.
    QPrinter probe(QPrinter::HighResolution);
    probe.setPageLayout(reportPageLayout(source.get()));
    const int pages = reportPageCount(probe, *source);
    if (pages > kPagesWithoutAsking &&
        !notifier().confirm(QString("El reporte tiene %1 paginas y la vista previa puede tardar. ¿Mostrarla?").arg(pages)))
        return;
    preview.exec(area_->window(), QDir(gRutaTemporal).filePath(child->objectName() + ".pdf"));
}

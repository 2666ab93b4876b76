/*
 * Sales report window: a date-range bar above a tab widget that holds one ReportGrid for each
 * SalesTab, all fed by one VentasPorFactura object that runs the queries. acObtenerDatosExecute
 * loads the report for the range and gives each grid its tab's table. The ReportWindow overrides
 * let shared report commands reach the query action, the visible grids to export, their titles and
 * the grid to print. The company's quick-invoicing flag can hide tabs, and both tab turning and
 * export skip hidden tabs.
 */
#include "TfconsVentasPorFactura.h"

#include "DateBox.h"
#include "Errors.h"
#include "Globals.h"
#include "Notifier.h"
#include "ReportGrid.h"
#include "TdmGeneral.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TfconsVentasPorFactura::TfconsVentasPorFactura(TdmGeneral& dm, QWidget* parent)
    : QWidget(parent), report_(dm.DbPrincipal)
{
    setWindowTitle("Ventas por Factura");
    acObtenerDatos_ = new QAction("Obtener Datos (F9)", this);
    acObtenerDatos_->setObjectName("acObtenerDatos");
    connect(acObtenerDatos_, &QAction::triggered, this, &TfconsVentasPorFactura::acObtenerDatosExecute);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("paginas");
    // Decides, tab by tab, whether the tab is shown. Hidden tabs stay in the widget and in grids_,
    // so grid(tab) works for every tab.
    const int quickInvoicing = static_cast<int>(dm.tbEmpresa->integer("FLAGFACTURACIONRAPIDA"));
    for (SalesTab tab : kSalesTabs) {
        const SalesTabInfo info = VentasPorFactura::info(tab);
        auto* grid = new ReportGrid(VentasPorFactura::columns(tab), gRutaSistema, "TfconsVentasPorFactura",
                                    info.gridName, {0}, tabs_);
        grid->setEmptyText("<No hay informacion para mostrar>");
        // The SalesTab value indexes grids_, which holds four entries.
        grids_[static_cast<int>(tab)] = grid;
        const int index = tabs_->addTab(grid, info.caption);
        tabs_->setTabVisible(index, VentasPorFactura::tabShown(tab, quickInvoicing));
    }

    // The tabs turn from the keyboard with Ctrl+PageDown and Ctrl+PageUp: Ctrl+Tab belongs
    // to the main window, which goes with it from one child window to the next.
    for (const auto& [key, step] : {std::pair(Qt::Key_PageDown, 1), std::pair(Qt::Key_PageUp, -1)}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        // The keys act only while focus is inside this window, so two open report windows do not
        // compete for them.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // step = step copies the structured binding, which a lambda cannot capture directly before
        // C++20.
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { turnTab(step); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildRangeBar());
    layout->addWidget(tabs_, 1);
    resize(1180, 620);
}

void TfconsVentasPorFactura::turnTab(int step)
{
    const int count = tabs_->count();
    for (int i = 1; i < count; ++i) {
        // The second modulo keeps negative steps in range: with 4 tabs, current 0 and step -1, (0
        // - 1) % 4 is -1, and (-1 + 4) % 4 is 3. Since i runs from 1 to count - 1, each other tab
        // is tried once, and if none is visible nothing changes.
        const int index = ((tabs_->currentIndex() + step * i) % count + count) % count;
        if (tabs_->isTabVisible(index)) {
            tabs_->setCurrentIndex(index);
            // Focus goes into the new tab's view so the keyboard carries on there.
            static_cast<ReportGrid*>(tabs_->widget(index))->view()->setFocus();
            return;
        }
    }
}

QWidget* TfconsVentasPorFactura::buildRangeBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    del_ = new DateBox("fechaDel", bar);
    al_ = new DateBox("fechaAl", bar);
    // The report object works out the default range from today's date.
    const auto [start, end] = VentasPorFactura::defaultRange(QDate::currentDate());
    del_->setDate(start);
    al_->setDate(end);
    auto* delLabel = new QLabel("Rango de Fechas:  &Del", bar);
    // The & letters make Alt+D and Alt+A jump to the two date editors.
    delLabel->setBuddy(del_->editor());
    auto* alLabel = new QLabel("&Al", bar);
    alLabel->setBuddy(al_->editor());
    auto* run = new QToolButton(bar);
    // The button shows the action's text and triggers the same action as the report command.
    run->setDefaultAction(acObtenerDatos_);
    run->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(delLabel);
    row->addWidget(del_);
    row->addSpacing(12);
    row->addWidget(alLabel);
    row->addWidget(al_);
    row->addSpacing(12);
    row->addWidget(run);
    row->addStretch();
    return bar;
}

void TfconsVentasPorFactura::acObtenerDatosExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        report_.obtenerDatos(del_->date(), al_->date());
    } catch (const AppError& e) {
        // On failure the cursor is restored before the message appears, and the grids are still
        // refreshed from whatever tables the report holds.
        QApplication::restoreOverrideCursor();
        for (SalesTab tab : kSalesTabs)
            grid(tab)->setTable(report_.table(tab));
        notifier().message(e.message(), Notifier::Kind::Error);
        return;
    }
    for (SalesTab tab : kSalesTabs)
        grid(tab)->setTable(report_.table(tab));  // every group shows expanded
    QApplication::restoreOverrideCursor();
}

QList<ReportGrid*> TfconsVentasPorFactura::exportedGrids() const
{
    // Only visible tabs, in tab order.
    QList<ReportGrid*> shown;
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->isTabVisible(i))
            shown << static_cast<ReportGrid*>(tabs_->widget(i));
    return shown;
}

QString TfconsVentasPorFactura::gridTitle(const ReportGrid* grid) const
{
    // The const_cast is there only because indexOf takes a non-const pointer. A grid that is not
    // among the tabs gets the window title.
    const int index = tabs_->indexOf(const_cast<ReportGrid*>(grid));
    return index < 0 ? windowTitle() : tabs_->tabText(index);
}

ReportGrid* TfconsVentasPorFactura::printedGrid() const { return static_cast<ReportGrid*>(tabs_->currentWidget()); }

void registerSalesReport(TdmGeneral& dm)
{
    // The factory keeps a pointer to the data module, so the module must outlive every window the
    // registry creates.
    TdmGeneral* module = &dm;
    registerChildWindow("TfconsVentasPorFactura",
                        [module](QWidget* p) { return new TfconsVentasPorFactura(*module, p); });
}

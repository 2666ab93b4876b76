// "Ventas por Factura" in the main window, and the report commands of the "General" bar
// on it and on a master data window: data, exports, preview, filter rows and group boxes.
#include "DateBox.h"
#include "FilterRow.h"
#include "FooterRow.h"
#include "Globals.h"
#include "GroupByBar.h"
#include "QtPrinters.h"
#include "ReportCommands.h"
#include "ReportGrid.h"
#include "ReportPreview.h"
#include "SalesData.h"
#include "TfconsVentasPorFactura.h"
#include "UiFixture.h"
#include "XlsxCells.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh UiFixture and a SalesData writer on its data module. The members start in
// declaration order, so `ui` must stay above `data`, which reads `ui.env.dm()`, and `savedTemp`
// copies gRutaTemporal before the constructor body overwrites it.
struct SalesWindow : ::testing::Test {
    UiFixture ui;
    SalesData data{ui.env.dm()};
    QString savedTemp = gRutaTemporal;

    SalesWindow()
    {
        // Each test exports into a folder of its own.
        gRutaTemporal = ui.env.path("tmp");
        QDir().mkpath(gRutaTemporal);
        const QDate today = QDate::currentDate();
        // Both documents are dated today, so they fall inside the window's default range. The
        // tests expect the kind-2 document to count against the sum: 26.75 - 10.70 = 16.05 in the
        // TOTAL footer.
        const qint64 f = data.document({today, 1, "F-1", "CLIENTE UNO", "25.00", "1.75", "26.75"});
        data.line(f, "A-100", "TORNILLO", "2", "12.50");
        // Each document is paid in full with payment form 1.
        data.payment(f, 1, "26.75");
        const qint64 nc = data.document({today, 2, "NC-1", "CLIENTE DOS", "10.00", "0.70", "10.70"});
        data.line(nc, "A-100", "TORNILLO", "1", "10.00");
        data.payment(nc, 1, "10.70");
    }
    // Puts back the global temp folder, so later tests and code do not export into this test's
    // folder.
    ~SalesWindow() override { gRutaTemporal = savedTemp; }

    // Returns null when no child window by that name exists, or when its widget is not a
    // TfconsVentasPorFactura, since qobject_cast gives null on a mismatch; callers therefore
    // ASSERT on the result.
    TfconsVentasPorFactura* openSales()
    {
        ui.window->openMenuRow(ui.row("TfconsVentasPorFactura"));
        QMdiSubWindow* sub = ui.window->childWindow("TfconsVentasPorFactura");
        return sub ? qobject_cast<TfconsVentasPorFactura*>(sub->widget()) : nullptr;
    }
    QAction* command(const char* caption) { return ui.window->action(caption); }
    // An ASSERT inside a void helper returns only from the helper, so a missing or disabled
    // command fails the test without triggering anything, while the test body goes on.
    void press(const char* caption)
    {
        QAction* a = command(caption);
        ASSERT_TRUE(a && a->isEnabled()) << caption;
        a->trigger();
    }
};

// Opens the window once per invoicing mode. The EMPRESA flag decides which of tabs 1 and 3 is
// shown: 0 shows tab 1 only, 1 shows tab 3 only, and tabs 0 and 2 show in both modes.
TEST_F(SalesWindow, OpensOnTheMonthSoFarWithTheTabsOfTheInvoicingMode)
{
    for (int quick : {0, 1}) {
        SCOPED_TRACE(quick);
        ui.env.dm().ExecuteSQL("UPDATE EMPRESA SET FLAGFACTURACIONRAPIDA = ?", {quick});
        // Refreshes tbEmpresa after the update and before the window opens, so the window reads
        // the new flag.
        ui.env.dm().tbEmpresa->refresh();
        TfconsVentasPorFactura* w = openSales();
        ASSERT_TRUE(w);
        const QDate today = QDate::currentDate();
        // The default range runs from the first of the current month through today.
        EXPECT_EQ(w->fechaDel()->date(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(w->fechaAl()->date(), today);
        QTabWidget* tabs = w->tabs();
        ASSERT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(1), "Detallado por Agrupador de Pago");
        EXPECT_EQ(tabs->isTabVisible(1), quick == 0);
        EXPECT_EQ(tabs->tabText(3), "Detallado por Forma de Pago");
        EXPECT_EQ(tabs->isTabVisible(3), quick == 1);
        EXPECT_TRUE(tabs->isTabVisible(0) && tabs->isTabVisible(2));
        // Closes the window so the next pass opens a new one built with the new flag, instead of
        // finding this one.
        ui.window->mdiArea()->closeAllSubWindows();
    }
}

TEST_F(SalesWindow, CtrlPageDownAndPageUpTurnTheShownTabs)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    // Key clicks only reach the focus chain once the main window is active, so the test waits for
    // that before sending keys.
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    w->grid(SalesTab::Detallado)->view()->setFocus();
    QTabWidget* tabs = w->tabs();
    // Without quick invoicing the payment-form tab (3) is hidden, and is passed over.
    const struct {
        Qt::Key key;
        int tab;
    } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 0},
                 {Qt::Key_PageUp, 2},   {Qt::Key_PageUp, 1}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), step.tab);
        // Focus moves to the view of the newly shown grid; the cast assumes every tab page is a
        // ReportGrid.
        EXPECT_EQ(QApplication::focusWidget(), static_cast<ReportGrid*>(tabs->currentWidget())->view());
    }
}

TEST_F(SalesWindow, F9FillsEveryTabExpandedWithItsSums)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    ReportGrid* detallado = w->grid(SalesTab::Detallado);
    // Until data is fetched, the grid shows its empty text.
    EXPECT_TRUE(detallado->emptyTextShown());
    press("Obtener Datos (F9)");
    EXPECT_EQ(ui.env.notes.messages, QStringList());
    EXPECT_FALSE(detallado->emptyTextShown());
    GroupedReportModel* model = detallado->model();
    // The two top rows are the groups by transaction kind, each labelled "caption : value
    // (count)".
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Transaccion : Factura (1)");
    EXPECT_TRUE(detallado->view()->isExpanded(model->index(0, 0)));
    EXPECT_TRUE(detallado->view()->isExpanded(model->index(1, 0)));
    const int total = model->table().columnOf("TOTAL");
    EXPECT_EQ(detallado->footerRow()->text(total), "16.05");
    // In the Agrupador de Pago tab, TOTAL sits one column further right than in Detallado, hence
    // the +1.
    EXPECT_EQ(w->grid(SalesTab::DetalladoAP)->footerRow()->text(model->table().columnOf("TOTAL") + 1), "16.05");
    EXPECT_EQ(w->grid(SalesTab::DetalladoProducto)->model()->dataRowCount(), 2);
    EXPECT_TRUE(detallado->view()->header()->isSectionHidden(0)) << "the kind is shown by its groups";

    // The filter "dos" matches "CLIENTE DOS" regardless of case, and the footer then sums only the
    // rows that remain: -10.70.
    detallado->filterRow()->setText(model->table().columnOf("NOMBRECLIENTE"), "dos");
    EXPECT_EQ(detallado->footerRow()->text(total), "-10.70");

    // With no start date, F9 reports exactly one message naming the start date.
    w->fechaDel()->setDate({});
    press("Obtener Datos (F9)");
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("fecha inicial"));
}

TEST_F(SalesWindow, CommandsFollowTheActiveWindow)
{
    struct State {
        bool web, excel, preview;
    };
    auto state = [&] {
        return State{command("Exportar a Web (F10)")->isEnabled(), command("Exporta a Excel (F11)")->isEnabled(),
                     command("Vista Previa (F12)")->isEnabled()};
    };
    // With no report window open, the exports and the preview are disabled, while F9 stays
    // enabled.
    EXPECT_FALSE(state().web || state().excel || state().preview);
    EXPECT_TRUE(command("Obtener Datos (F9)")->isEnabled());
    ASSERT_TRUE(openSales());
    EXPECT_TRUE(state().web && state().excel && state().preview);
    ASSERT_TRUE(ui.open("TfrmVendedor"));
    EXPECT_TRUE(state().web && state().excel);
    EXPECT_FALSE(state().preview) << "a master grid has no print link";
    ui.window->mdiArea()->closeAllSubWindows();
    // Lets the closing and the change of active window reach the commands before their state is
    // read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().web || state().excel || state().preview);
}

TEST_F(SalesWindow, F11WritesOneSheetPerShownTabAndOpensIt)
{
    ASSERT_TRUE(openSales());
    press("Obtener Datos (F9)");
    press("Exporta a Excel (F11)");
    // The workbook is named after the window's class and written in the per-test temp folder.
    const QString path = gRutaTemporal + "/TfconsVentasPorFactura.xlsx";
    // `ui.opened` records every URL the program asked to open; here the only one is the workbook.
    ASSERT_EQ(ui.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QString error;
    const QString cells = xlsxCellDump(path, &error);
    ASSERT_EQ(error, "");
    // Each line that starts with '[' is a sheet heading in the dump. The three sheets are tabs 0
    // to 2, since without quick invoicing tab 3 is hidden.
    EXPECT_EQ(cells.count(QRegularExpression("^\\[", QRegularExpression::MultilineOption)), 3);
    EXPECT_TRUE(cells.contains("[Detallado por Factura]"));
    EXPECT_TRUE(cells.contains("[Detallado por Agrupador de Pago]"));
    EXPECT_FALSE(cells.contains("[Detallado por Forma de Pago]")) << "a hidden tab is not exported";
    // A dump line reads cell, type, value, number format; this one is the credit note's total.
    EXPECT_TRUE(cells.contains("K5 n -10.7 #,##0.00"));

    press("Exportar a Web (F10)");
    const QString page = gRutaTemporal + "/TfconsVentasPorFactura.html";
    ASSERT_EQ(ui.opened.size(), 2);
    EXPECT_EQ(ui.opened.last(), QUrl::fromLocalFile(page));
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The page has one h2 per exported tab.
    EXPECT_EQ(QString::fromUtf8(html.readAll()).count("<h2>"), 3);
}

TEST_F(SalesWindow, AMasterGridExportsItsRows)
{
    ASSERT_TRUE(ui.open("TfrmVendedor"));
    press("Exporta a Excel (F11)");
    ASSERT_EQ(ui.opened.size(), 1);
    QString error;
    const QString cells = xlsxCellDump(ui.opened.first().toLocalFile(), &error);
    // Row 1 holds the headers, so the first data row is row 2.
    EXPECT_TRUE(cells.contains("A2 s MOSTRADOR")) << cells.toStdString();
}

TEST_F(SalesWindow, F12PreviewsTheShownTabWithHeaderAndPageNumbers)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    press("Obtener Datos (F9)");
    w->tabs()->setCurrentIndex(2);
    const QString pdf = ui.env.path("preview.pdf");
    // Replaces the preview dialog with a callback that writes the PDF, so the test can read the
    // output without showing a window.
    ui.window->reportCommands()->showPreview = [&](const ReportPreview& preview, QWidget*) { preview.savePdf(pdf); };
    press("Vista Previa (F12)");
    QProcess toText;
    // Needs pdftotext on the PATH. "-layout" keeps the columns, and "-" sends the text to standard
    // output; if the program is missing, waitForFinished returns false.
    toText.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(toText.waitForFinished(30000));
    const QString text = QString::fromUtf8(toText.readAllStandardOutput());
    for (const char* expected : {"Reporte de Ventas por Factura", "Empresa : ", "Computadora : ", "Page 1 of 1",
                                 "Tarnel", "Desc Producto", "TORNILLO", "15.00"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

TEST_F(SalesWindow, FiltrosAndGruposToggleTheRowsAndBoxesOfTheActiveWindow)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    ReportGrid* grid = w->grid(SalesTab::Detallado);
    // By default the filter row is shown and the group box hidden; Filtros and Grupos toggle each
    // one.
    EXPECT_FALSE(grid->filterRow()->isHidden());
    EXPECT_TRUE(grid->groupBox()->isHidden());
    command("Filtros")->trigger();
    command("Grupos")->trigger();
    EXPECT_TRUE(grid->filterRow()->isHidden());
    EXPECT_FALSE(grid->groupBox()->isHidden());

    press("Obtener Datos (F9)");
    QComboBox* add = grid->groupBox()->addList();
    const int name = add->findText("Nombre Cliente");
    ASSERT_GE(name, 0);
    add->setCurrentIndex(name);
    // setCurrentIndex does not emit `activated`, which Qt reserves for user choices, so the test
    // emits it by hand to add the group.
    emit add->activated(name);
    // The new group column goes after the kind column 0.
    EXPECT_EQ(grid->model()->groupColumns(), (QVector<int>{0, grid->model()->table().columnOf("NOMBRECLIENTE")}));
    EXPECT_EQ(grid->model()->index(0, 0, grid->model()->index(0, 0)).data().toString(),
              "Nombre Cliente : CLIENTE UNO (1)");

    MasterWindow* clientes = ui.open("TfrmVendedor");
    ASSERT_TRUE(clientes);
    // The hidden filter row set earlier also holds in the master window that was just activated,
    // and Filtros now toggles that window's row.
    EXPECT_TRUE(clientes->grids().first()->filterRow()->isHidden()) << "the state applies to the window activated";
    command("Filtros")->trigger();
    EXPECT_FALSE(clientes->grids().first()->filterRow()->isHidden());
}

TEST_F(SalesWindow, ASavedLayoutKeepsItsGroups)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    ReportGrid* grid = w->grid(SalesTab::Detallado);
    const int name = grid->model()->table().columnOf("NOMBRECLIENTE");
    // Groups first by client name, then by kind.
    grid->setGroupColumns({name, 0});
    // Queues the answer given to the prompt for the new view's name.
    ui.env.notes.inputAnswers = {QString("Por cliente")};
    grid->layoutMenu().agregarVistaActual();
    EXPECT_EQ(grid->layoutMenu().radioEntries(), QStringList({"Vista Original", "Por cliente"}));
    // Entry 0, "Vista Original", brings back grouping by kind only; entry 1 brings back the saved
    // order.
    grid->layoutMenu().applyLayout(0);
    EXPECT_EQ(grid->model()->groupColumns(), QVector<int>{0});
    grid->layoutMenu().applyLayout(1);
    EXPECT_EQ(grid->model()->groupColumns(), (QVector<int>{name, 0}));
}

TEST_F(SalesWindow, SumsOfTenMillionAndMoreShowEveryDigit)
{
    const QDate today = QDate::currentDate();
    const qint64 big = data.document({today, 1, "F-2", "CLIENTE GRANDE", "9999999.99", "0", "9999999.99"});
    data.payment(big, 1, "9999999.99");
    const qint64 more = data.document({today, 1, "F-3", "CLIENTE GRANDE", "120103.95", "0", "120103.95"});
    data.payment(more, 1, "120103.95");
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    press("Obtener Datos (F9)");
    ReportGrid* grid = w->grid(SalesTab::Detallado);
    const int total = grid->model()->table().columnOf("TOTAL");
    FooterRow* footer = grid->footerRow();
    ASSERT_EQ(footer->text(total), "10,120,119.99");  // 26.75 - 10.70 + 9,999,999.99 + 120,103.95
    EXPECT_EQ(footer->shownText(total), "10,120,119.99");
    QTreeView* view = grid->view();
    // The column is at least as wide as its widest single amount, not only as wide as the sum.
    EXPECT_GE(view->columnWidth(total), QFontMetrics(view->font()).horizontalAdvance("9,999,999.99"))
        << "the widest amount of the column fits too";

    // Narrowed by hand, the sum is visibly cut and whole in its tooltip.
    view->header()->resizeSection(total, 40);
    // Once the column is narrower than the text, the shown sum ends in an ellipsis.
    EXPECT_TRUE(footer->shownText(total).endsWith(QChar(0x2026))) << footer->shownText(total).toStdString();
    bool tooltip = false;
    // Any footer cell whose tooltip carries the full sum is enough.
    for (const QWidget* cell : footer->findChildren<QWidget*>())
        tooltip = tooltip || cell->toolTip() == "10,120,119.99";
    EXPECT_TRUE(tooltip);
}

TEST_F(SalesWindow, F6AndShiftF6GoRoundTheMenuTheRibbonAndTheWindow)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    QTreeView* grid = w->grid(SalesTab::Detallado)->view();
    grid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QWidget* ribbon = ui.window->menuWidget();
    auto inRibbon = [ribbon] { return ribbon->isAncestorOf(QApplication::focusWidget()); };
    auto f6 = [](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, modifiers);
    };

    // F6 goes from the grid to the menu tree, then to the ribbon, then back to the grid; Shift+F6
    // goes round the other way.
    f6(Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui.window->menuTree());
    f6(Qt::NoModifier);
    EXPECT_TRUE(inRibbon());
    // In the ribbon Tab walks its buttons; "Filtros" works on the window left behind.
    auto onFiltros = [this] {
        const auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
        return button && button->defaultAction() == command("Filtros");
    };
    // The bound of 30 Tab presses keeps the loop finite if the Filtros button is never reached or
    // focus leaves the ribbon.
    for (int tab = 0; tab < 30 && inRibbon() && !onFiltros(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(onFiltros());
    // Space presses the focused button; the sales grid's filter row, shown by default, becomes
    // hidden.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(w->grid(SalesTab::Detallado)->filterRow()->isHidden());
    f6(Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "back where the keys were";

    f6(Qt::ShiftModifier);
    EXPECT_TRUE(inRibbon());
    f6(Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui.window->menuTree());
    f6(Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(SalesWindow, TheMenuKeyAndShiftF10OpenTheSavedViewsOfTheFocusedGrid)
{
    TfconsVentasPorFactura* w = openSales();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    ReportGrid* grid = w->grid(SalesTab::Detallado);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        grid->view()->setFocus();
        QTest::keyClick(grid->view(), k.key, k.modifiers);
        QMenu* menu = grid->layoutMenu().menu();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->actions().first()->text(), "Agregar Vista Actual");
        // Closes the menu so the next key has to open it again.
        menu->close();
    }
    EXPECT_TRUE(ui.opened.isEmpty()) << "Shift+F10 is not the web export (F10)";
}
}  // namespace

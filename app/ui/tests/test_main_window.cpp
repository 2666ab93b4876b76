// The main window: menu tree, opening rows, the window list, styles and the ribbon.
#include "Globals.h"
#include "Skins.h"
#include "StartupFiles.h"
#include "Tutorial.h"
#include "UiFixture.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(MainWindow, ShowsTheCompanyAndTheMenuTreeExpanded)
{
    UiFixture ui;
    // The title is the product and its version followed by the company's RAZONSOCIAL from
    // tbEmpresa.
    EXPECT_EQ(ui.window->windowTitle(), "TarnelKAV 3.1.6 - " + ui.env.dm().tbEmpresa->text("RAZONSOCIAL"));
    QTreeWidget* tree = ui.window->menuTree();
    QStringList tops;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        tops << tree->topLevelItem(i)->text(0);
        // A top-level item with children must be expanded when the window opens; a childless item
        // passes either way.
        EXPECT_TRUE(tree->topLevelItem(i)->childCount() == 0 || tree->topLevelItem(i)->isExpanded());
    }
    EXPECT_EQ(tops, QStringList({"OPERACIONES", "CATALOGOS", "IMPRESORA FISCAL", "TUTORIAL TARNELKAV"}));
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 8);
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The clock shows dd/MM/yyyy hh:mm:ss, checked by digit counts only.
    EXPECT_TRUE(ui.window->clockPanel()->text().contains(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")));
}

TEST(MainWindow, TheStatusBarNamesTheDeskBesideTheDatabase)
{
    // The variable is read while the window is built, so it is set before the fixture and removed
    // straight after, before any later test can see it.
    qputenv("TARNELKAV_INSTALLATION_DESK", "CAJA 3");
    UiFixture ui;
    qunsetenv("TARNELKAV_INSTALLATION_DESK");
    const QLabel* desk = ui.window->findChild<QLabel*>("puesto");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->text(), "CAJA 3");
}

TEST(MainWindow, OpensEachMasterWindowFromTheMenuOncePerClass)
{
    UiFixture ui;
    const QPair<QString, QString> windows[] = {
        {"TfrmEmpresa", "Empresa"},       {"TfrmFormaPago", "Forma de Pago"},
        {"TfrmClasificacionCliente", "Clasificacion Cliente"}, {"TfrmImpuesto", "Impuesto"},
        {"TfrmCliente", "Cliente"},       {"TfrmAgrupador", "Agrupador Productos"},
        {"TfrmVendedor", "Vendedor"},     {"TfrmProducto", "Producto"}};
    // The company window asks twice for its first password, to choose it and to confirm it. Two
    // equal answers let it open without a message.
    ui.env.notes.inputAnswers = {QString("clave"), QString("clave")};  // the company's first password
    for (const auto& [forma, caption] : windows) {
        MasterWindow* w = ui.open(forma);
        ASSERT_NE(w, nullptr) << forma.toStdString();
        EXPECT_EQ(w->windowTitle(), caption);
    }
    EXPECT_EQ(ui.window->mdiArea()->subWindowList().size(), 8);

    // With another window active, opening an already open class reuses and activates its
    // sub-window; the count stays at 8.
    ui.window->mdiArea()->setActiveSubWindow(ui.window->childWindow("TfrmEmpresa"));
    ui.open("TfrmCliente");
    EXPECT_EQ(ui.window->mdiArea()->subWindowList().size(), 8);
    EXPECT_EQ(ui.window->mdiArea()->activeSubWindow(), ui.window->childWindow("TfrmCliente"));
    // Existefrm gives -1 for a class that has no open window.
    EXPECT_EQ(ui.window->Existefrm("TfrmNoAbierta"), -1);
    EXPECT_TRUE(ui.env.notes.messages.isEmpty()) << ui.env.notes.messages.join('\n').toStdString();
}

TEST(MainWindow, GroupsAndUnknownRowsOpenNothing)
{
    UiFixture ui;
    // A group row opens nothing and says nothing. A row naming an unknown class gives one "ERROR:
    // " message that names the class.
    ui.window->openMenuRow(ui.row("CATALOGOS"));
    EXPECT_TRUE(ui.window->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(ui.env.notes.messages.isEmpty());

    ui.window->openMenuRow({40, "Rara", 10, "TfrmQueNoExiste", 0, 40});
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].startsWith("ERROR: "));
    EXPECT_TRUE(ui.env.notes.messages[0].contains("TfrmQueNoExiste"));
    EXPECT_TRUE(ui.window->mdiArea()->subWindowList().isEmpty());
}

TEST(MainWindow, TransactionRowCallsTheRegisteredOpener)
{
    UiFixture ui;
    // With no opener registered, the transaction row only shows a message. A registered opener is
    // called with the main window as parent. It is cleared at the end so the global does not reach
    // later tests.
    setTransactionWindowOpener({});
    ui.window->openMenuRow(ui.row("TfrmMovimientos"));
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("Movimientos"));

    QWidget* parentSeen = nullptr;
    setTransactionWindowOpener([&](QWidget* parent) { parentSeen = parent; });
    ui.window->openMenuRow(ui.row("TfrmMovimientos"));
    EXPECT_EQ(parentSeen, ui.window.get());
    setTransactionWindowOpener({});
}

TEST(MainWindow, TutorialOpensTheGuideFromTheDataFolder)
{
    UiFixture ui;
    // With the guide missing nothing is opened and the message names the file. A file that merely
    // exists (a PDF header is enough here) is opened by its local-file URL.
    const QString guide = QDir(gRutaSistema).filePath("TutorialQZKAV.pdf");
    QFile::remove(guide);
    ui.window->openMenuRow(ui.row("TUTORIAL"));
    EXPECT_TRUE(ui.opened.isEmpty());
    ASSERT_EQ(ui.env.notes.messages.size(), 1);
    EXPECT_TRUE(ui.env.notes.messages[0].contains("TutorialQZKAV.pdf"));

    QFile f(guide);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    ui.window->openMenuRow(ui.row("TUTORIAL"));
    ASSERT_EQ(ui.opened.size(), 1);
    EXPECT_EQ(ui.opened[0], QUrl::fromLocalFile(guide));
}

TEST(MainWindow, OpenWindowsListFollowsOpeningAndClosing)
{
    UiFixture ui;
    ui.open("TfrmVendedor");
    ui.open("TfrmImpuesto");
    // tick rebuilds the open-windows list in opening order. Closing only schedules the deletion,
    // so deferred deletes are flushed before the next tick, or the closed window would still be
    // listed.
    ui.window->tick();
    ASSERT_EQ(ui.window->openWindowsList()->count(), 2);
    EXPECT_EQ(ui.window->openWindowsList()->item(0)->text(), "Vendedor");
    ui.window->childWindow("TfrmVendedor")->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui.window->tick();
    ASSERT_EQ(ui.window->openWindowsList()->count(), 1);
    EXPECT_EQ(ui.window->openWindowsList()->item(0)->text(), "Impuesto");
}

TEST(MainWindow, ChosenStyleSurvivesARestart)
{
    {
        UiFixture ui;
        // The action's object name is "skin:" plus the style. Triggering it sets gEstilo and the
        // application palette, and closing the window writes the style to the system folder. "x"
        // is only the fallback readStyle returns when nothing is stored.
        ui.window->findChild<QAction*>("skin:Pumpkin")->trigger();
        EXPECT_EQ(gEstilo, "Pumpkin");
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), skinPalette("Pumpkin").color(QPalette::Window));
        EXPECT_TRUE(ui.window->close());
        EXPECT_EQ(readStyle(gRutaSistema, "x"), "Pumpkin");

        // The next run reads the file at start and shows the same style.
        gEstilo = readStyle(gRutaSistema, kDefaultStyle);
        // A fresh menu built after gEstilo is read back must show the stored style as checked.
        TfgenMenu again(ui.env.dm());
        EXPECT_TRUE(again.findChild<QAction*>("skin:Pumpkin")->isChecked());
    }
}

TEST(MainWindow, MinimizingTheRibbonTogglesItsCaption)
{
    UiFixture ui;
    QAction* toggle = ui.window->action("Minimizar Menu Principal");
    ASSERT_NE(toggle, nullptr);
    QWidget* first = ui.window->menuWidget()->findChildren<QToolButton*>().first();
    // Each trigger flips both the caption and whether the ribbon buttons are shown; the first tool
    // button stands for all of them.
    toggle->trigger();
    EXPECT_EQ(toggle->text(), "Maximizar Menu Principal");
    EXPECT_TRUE(first->isHidden());
    toggle->trigger();
    EXPECT_EQ(toggle->text(), "Minimizar Menu Principal");
    EXPECT_FALSE(first->isHidden());
}

TEST(MainWindow, TheRibbonFitsA1280PixelScreenWithoutOverlap)
{
    UiFixture ui;
    ui.window->resize(1280, 800);
    ui.window->show();
    QApplication::processEvents();
    QList<QRect> placed;
    // Each button is mapped into window coordinates and compared with every button placed before
    // it. A button narrower than its size hint would mean a clipped caption.
    for (QToolButton* b : ui.window->menuWidget()->findChildren<QToolButton*>()) {
        const QRect r(b->mapTo(ui.window.get(), QPoint(0, 0)), b->size());
        EXPECT_LE(r.right(), ui.window->width()) << b->text().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        for (const QRect& other : placed)
            EXPECT_FALSE(r.intersects(other)) << b->text().toStdString();
        placed << r;
    }
    // The caption stays whole for the commands and the tests; only the picture breaks the line.
    EXPECT_NE(ui.window->action("Obtener Datos (F9)"), nullptr);
}

TEST(MainWindow, GuideIsCopiedIntoTheDataFolderOnlyWhenMissing)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath("shipped.pdf");
    const QString data = dir.filePath("data");
    QDir().mkpath(data);
    {
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nueva");
    }
    // The copy is made only when the guide is missing, and the call still returns true when a
    // guide is already there. It returns false for a folder never created with no source given.
    EXPECT_TRUE(installTutorial(data, shipped));
    QFile copy(QDir(data).filePath("TutorialQZKAV.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    EXPECT_EQ(copy.readAll(), "nueva");
    // The copy is replaced with other text so the second call shows it keeps the operator's file
    // rather than copying again.
    copy.resize(0);
    copy.write("propia");
    copy.close();
    EXPECT_TRUE(installTutorial(data, shipped));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "propia");
    EXPECT_FALSE(installTutorial(dir.filePath("otra"), QString()));
}

TEST(MainWindow, ChildWindowsOpenWholeInsideTheAreaAndCtrlF4ClosesThem)
{
    UiFixture ui;
    ui.window->resize(900, 600);
    for (const char* forma : {"TfrmVendedor", "TfrmImpuesto", "TfrmCliente", "TfrmAgrupador", "TfrmProducto"}) {
        ui.open(forma);
        QMdiSubWindow* sub = ui.window->childWindow(forma);
        ASSERT_NE(sub, nullptr);
        // At 900x600 every window's geometry must lie wholly inside the MDI viewport.
        EXPECT_TRUE(ui.window->mdiArea()->viewport()->rect().contains(sub->geometry())) << forma;
    }
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : ui.window.get();
    // Ctrl+F4 closes the active sub-window, the last one opened (Producto), which takes the count
    // from 5 to 4. The key goes to the main window when nothing holds focus.
    QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui.window->childWindow("TfrmProducto"), nullptr);
    EXPECT_EQ(ui.window->mdiArea()->subWindowList().size(), 4);
}

TEST(MainWindow, TheKeysStartInTheMenuAndComeBackToItWhenTheLastWindowCloses)
{
    UiFixture ui;
    QApplication::setActiveWindow(ui.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui.window.get()));
    QTreeWidget* tree = ui.window->menuTree();
    // At start the keyboard focus is in the menu tree, on the first top-level item.
    EXPECT_EQ(QApplication::focusWidget(), tree);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    ui.open("TfrmVendedor");
    ASSERT_NE(ui.window->childWindow("TfrmVendedor"), nullptr);
    EXPECT_NE(QApplication::focusWidget(), tree);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred delete, the queued events are run so the focus can move back to the tree
    // once the last window is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.window->childWindow("TfrmVendedor"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tree);
}

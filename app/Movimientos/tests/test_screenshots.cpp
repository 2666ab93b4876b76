// Pictures of the windows for the guide and for looking at them: the main window with
// a master window, and the transaction window with a sale typed in, in a light and a dark
// style. Runs only when TARNELKAV_SCREENSHOTS names a folder (best under a real X server:
// `xvfb-run`), so the suite itself writes nothing.
#include "Skins.h"
#include "StartupFiles.h"
#include "TfgenMenu.h"
#include "Till.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
void save(QWidget* w, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
}
}

TEST(Screenshots, MainMasterAndTransactionWindowsInTwoStyles)
{
    const QString folder = qEnvironmentVariable("TARNELKAV_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set TARNELKAV_SCREENSHOTS to a folder to take them";
    QDir().mkpath(folder);
    for (const QString& style : {QString(kDefaultStyle), QString("Black")}) {
        Till till;
        till.env.dm().tbProducto->refresh();  // the products the till put in
        SetColorScheme(style);
        {
            TfgenMenu menu(till.env.dm());
            menu.resize(1280, 800);
            menu.show();
            for (const char* forma : {"TfrmReporteXZ", "TfrmCliente", "TfrmProducto"})
                for (const MenuRow& row : till.env.dm().qryMenu())
                    if (row.forma == forma)
                        menu.openMenuRow(row);
            save(&menu, folder, "main-" + style);
            if (QMdiSubWindow* product = menu.childWindow("TfrmProducto"))
                save(product, folder, "producto-" + style);
        }
        till.window->resize(1100, 720);
        till.press(Qt::Key_F2);
        till.type("F");
        till.enter();
        till.type("101");
        till.enter(6);
        for (const char* code : {"P1", "P3", "P5"}) {
            till.type(code);
            till.enter();
            till.type("2");
            till.enter();
        }
        till.enter();
        till.type("E");
        till.enter();
        till.model().setWaitMessageVisible(true);
        save(till.window.get(), folder, "movimientos-" + style);
        till.model().setWaitMessageVisible(false);
    }
    SetColorScheme(kDefaultStyle);
}

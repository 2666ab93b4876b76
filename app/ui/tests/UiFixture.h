#pragma once
// A started installation with its main window, and helpers to open menu rows.
#include "DesktopServices.h"
#include "MasterWindow.h"
#include "TestEnvironment.h"
#include "TfgenMenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>
#include <memory>

struct UiFixture {
    TestEnvironment env;
    std::unique_ptr<TfgenMenu> window;
    QList<QUrl> opened;
    ExternalOpener previousOpener;

    UiFixture()
    {
        previousOpener = setExternalOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        window = std::make_unique<TfgenMenu>(env.dm());
        window->show();
    }
    ~UiFixture()
    {
        window.reset();
        setExternalOpener(previousOpener);
    }

    MenuRow row(const QString& forma)
    {
        for (const MenuRow& r : env.dm().qryMenu())
            if (r.forma == forma)
                return r;
        return {0, forma, 10, forma, 0, 0};
    }
    // Opens the menu row of a window class and returns the window (null when none opened).
    MasterWindow* open(const QString& forma)
    {
        window->openMenuRow(row(forma));
        QMdiSubWindow* sub = window->childWindow(forma);
        return sub ? qobject_cast<MasterWindow*>(sub->widget()) : nullptr;
    }
    bool run(NavigatorCommands::Command c)
    {
        QAction* a = window->navigatorAction(c);
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    template <class T>
    T* field(MasterWindow* w, const QString& name)
    {
        return w->findChild<T*>(name);
    }
};

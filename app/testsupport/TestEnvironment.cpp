#include "TestEnvironment.h"

#include "FirebirdEmbedded.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {
// Qt needs an application object for some of its services; tests run without main().
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tarnelkav-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
}

TestEnvironment::TestEnvironment(bool start)
{
    ensureApplication();
    scopedNotifier_ = std::make_unique<ScopedNotifier>(notes);
    previousWait_ = setWaitService(&clock);
    QDir().mkpath(dataFolder());
    QDir().mkpath(sysRoot() + "/class/tty");
    qputenv("TARNELKAV_DATA", QFile::encodeName(dataFolder()));
    qunsetenv("TARNELKAV_DATABASE");
    setSettings(std::make_shared<Settings>(path("tarnelkav.ini")));
    dm_ = std::make_unique<TdmGeneral>();
    if (start)
        dm_->start(sysRoot());
}

TestEnvironment::~TestEnvironment()
{
    dm_.reset();
    setWaitService(previousWait_);
    setSettings(nullptr);
}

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

// The engine keeps its lock folder for the whole process, so it must outlive every test's folder.
void ensureEngineFolder()
{
    static QTemporaryDir engineRoot;
    static const QString prepared = prepareFirebirdEnvironment(engineRoot.path());
    ASSERT_EQ(prepared, "");
}
}

TestEnvironment::TestEnvironment(bool start)
{
    ensureApplication();
    ensureEngineFolder();
    scopedNotifier_ = std::make_unique<ScopedNotifier>(notes);
    previousWait_ = setWaitService(&clock);
    QDir().mkpath(dataFolder());
    QDir().mkpath(sysRoot() + "/class/tty");
    qputenv("TARNELKAV_DATA", QFile::encodeName(dataFolder()));
    qunsetenv("TARNELKAV_DATABASE");
    // Test databases are thrown away: no need to wait for the disk at every commit.
    qputenv("TARNELKAV_DATABASE_FORCEDWRITES", "0");
    setSettings(std::make_shared<Settings>(path("tarnelkav.ini")));
    dm_ = std::make_unique<TdmGeneral>();
    if (start) {
        dm_->start(sysRoot());
        notes.messages.clear();  // the start's port messages
    }
}

TestEnvironment::~TestEnvironment()
{
    dm_.reset();
    setWaitService(previousWait_);
    setSettings(nullptr);
}

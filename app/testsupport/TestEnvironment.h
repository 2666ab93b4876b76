#pragma once
// A disposable installation for one test: its own data folder, settings file and
// embedded database, the pauses at zero and a notifier that records what it is told.
#include "Notifier.h"
#include "TdmGeneral.h"
#include "WaitService.h"

#include <QTemporaryDir>
#include <memory>

class TestEnvironment {
public:
    // `start` runs the whole start-up sequence (new database included).
    explicit TestEnvironment(bool start = true);
    ~TestEnvironment();

    QString dataFolder() const { return dir_.path() + "/data"; }
    QString path(const QString& relative) const { return dir_.path() + "/" + relative; }
    QString databasePath() const { return dataFolder() + "/tarnelkav.fdb"; }
    // A fake /sys with no serial adapter.
    QString sysRoot() const { return dir_.path() + "/sys"; }

    TdmGeneral& dm() { return *dm_; }
    const Database& db() { return dm_->DbPrincipal; }
    RecordingNotifier notes;
    InstantWaitService clock;

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedNotifier> scopedNotifier_;
    WaitService* previousWait_;
    std::unique_ptr<TdmGeneral> dm_;
};

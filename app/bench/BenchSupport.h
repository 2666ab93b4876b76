#pragma once
// Small helpers the benchmark programs share: timing, medians, peak memory.
#include "Settings.h"
#include "TdmGeneral.h"
#include "WaitService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <sys/resource.h>

inline double medianMs(QVector<double> samples)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

template <class F>
double timeMs(F&& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// A throw-away installation with the pauses at zero, started and ready. It lives in
// memory (/dev/shm) when it can, so the figures are the program's own time and not the
// disk's: the virtual printer waits for the disk whenever its numbers move.
inline QString benchFolderTemplate()
{
    const QString folder = QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath();
    return folder + "/tarnelkav-bench-XXXXXX";
}

struct BenchInstallation {
    BenchInstallation() : dir(benchFolderTemplate())
    {
        qputenv("TARNELKAV_DATA", QFile::encodeName(dir.path()));
        qputenv("TARNELKAV_DATABASE_FORCEDWRITES", "0");
        setSettings(std::make_shared<Settings>(dir.path() + "/bench.ini"));
        setWaitService(&instant);
        dm.start(dir.path() + "/no-sys");
    }
    ~BenchInstallation() { setWaitService(nullptr); }

    QTemporaryDir dir;
    InstantWaitService instant;
    TdmGeneral dm;
};

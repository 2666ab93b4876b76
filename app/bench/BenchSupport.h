#pragma once
// Small helpers the benchmark programs share: timing, medians, peak memory.
#include <QElapsedTimer>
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

/*
 * Supplies the wait service and shrinks pauses and timer intervals by the factor read from
 * TARNELKAV_WAIT_SCALE. waitService() returns an installed override, or else a process-wide
 * production instance. setWaitService swaps the override and returns the previous one so the
 * caller can restore it.
 */
#include "WaitService.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTextStream>
#include <QThread>
#include <cmath>
#include <optional>
#include <utility>

namespace {
// The factor the environment asks for; nothing when unset or not a number from 0 to 1.
std::optional<double> requestedScale()
{
    const QString text = qEnvironmentVariable("TARNELKAV_WAIT_SCALE").trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && value >= 0 && value <= 1)
        return value;
    // The warning about an unusable value prints once per process, although the variable is read
    // again on every call.
    static bool warned = false;
    if (!std::exchange(warned, true))
        QTextStream(stderr) << "TARNELKAV_WAIT_SCALE=" << text
                            << " no es un numero de 0 a 1; las esperas quedan completas.\n";
    return std::nullopt;
}

// Rounds to the nearest millisecond: with a factor of 0.25, 1000 ms becomes 250 and 1 ms becomes
// 0.
int scaled(int ms) { return static_cast<int>(std::lround(ms * waitScale())); }
}

double waitScale()
{
    const std::optional<double> scale = requestedScale();
    if (!scale)
        return 1;
    const Settings& s = settings();
    if (!s.text("printer/hkaLibrary").isEmpty() || !s.text("printer/bematechLibrary").isEmpty())
        return 1;
    return *scale;
}

int WaitService::interval(int ms) const { return scaled(ms); }

void WaitService::wait(int ms)
{
    QDeadlineTimer deadline(scaled(ms));
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // Sleeping at most 10 ms between event passes keeps the window painted while the deadline
        // runs out.
        QThread::msleep(static_cast<unsigned long>(qBound<qint64>(0, deadline.remainingTime(), qint64(10))));
    }
}

namespace {
WaitService* current = nullptr;
}

WaitService& waitService()
{
    static WaitService production;
    return current ? *current : production;
}

WaitService* setWaitService(WaitService* w)
{
    WaitService* previous = current;
    current = w;
    return previous;
}

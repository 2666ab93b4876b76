#pragma once
// The one clock and the one place that pauses. Production keeps every pause the
// printers need; tests and benchmarks set the pauses to zero and may fix the clock.
// TARNELKAV_WAIT_SCALE (0 to 1) shortens every pause and timer interval for harnesses
// that run the program on the virtual printers; it is ignored when a vendor printer
// library is configured, because a real printer needs its full pauses.
#include <QDate>
#include <QDateTime>
#include <functional>

class WaitService {
public:
    virtual ~WaitService() = default;
    // Holds the flow for `ms` milliseconds. The window stays painted and its clock
    // runs, but no user input is taken, so nothing can re-enter a print or an import.
    virtual void wait(int ms);
    // The interval of a timer that paces the program (the import ticks), scaled like the pauses.
    virtual int interval(int ms) const;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
};

// Pauses are recorded and skipped; the clock may be fixed.
class InstantWaitService : public WaitService {
public:
    void wait(int ms) override { totalWaitedMs += ms; ++waits; }
    int interval(int) const override { return 0; }
    QDateTime now() const override { return fixedNow.isValid() ? fixedNow : WaitService::now(); }
    long long totalWaitedMs = 0;
    int waits = 0;
    QDateTime fixedNow;
};

// The factor TARNELKAV_WAIT_SCALE gives the production pauses now (1 when unset, invalid
// or a vendor printer library is configured).
double waitScale();

WaitService& waitService();
WaitService* setWaitService(WaitService* w);

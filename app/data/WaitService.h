#pragma once
// The one clock and the one place that pauses. Production keeps every pause the
// printers need; tests and benchmarks set the pauses to zero and may fix the clock.
#include <QDate>
#include <QDateTime>
#include <functional>

class WaitService {
public:
    virtual ~WaitService() = default;
    // Holds the flow for `ms` milliseconds. The window stays painted and its clock
    // runs, but no user input is taken, so nothing can re-enter a print or an import.
    virtual void wait(int ms);
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
};

// Pauses are recorded and skipped; the clock may be fixed.
class InstantWaitService : public WaitService {
public:
    void wait(int ms) override { totalWaitedMs += ms; ++waits; }
    QDateTime now() const override { return fixedNow.isValid() ? fixedNow : WaitService::now(); }
    long long totalWaitedMs = 0;
    int waits = 0;
    QDateTime fixedNow;
};

WaitService& waitService();
WaitService* setWaitService(WaitService* w);

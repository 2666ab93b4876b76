#pragma once
// SIGTERM and SIGINT turned into a call on the event loop, so a service can finish the
// document in hand before it ends. Create it before any other thread starts (the
// database engine's): the two signals are held back in every thread and read here
// only, so none of them lands in the engine's threads, whose waits it would break.
#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

class StopSignals {
public:
    explicit StopSignals(std::function<void(int signal)> onSignal);
    // Holds the two signals back in this thread and every thread it starts from now on, for a
    // program whose first threads start before a StopSignals can be made (a window's display
    // connection starts one with the application object).
    static void holdBack();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    sigset_t previousMask_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

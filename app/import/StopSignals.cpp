/*
 * Blocks SIGTERM and SIGINT and reads them from a signalfd watched by the Qt event loop, so the
 * callback runs as ordinary event-loop code; the destructor closes the descriptor and restores the
 * earlier mask.
 */
#include "StopSignals.h"

#include <sys/signalfd.h>
#include <unistd.h>

namespace {
sigset_t stopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    return stops;
}
}

void StopSignals::holdBack()
{
    const sigset_t stops = stopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

StopSignals::StopSignals(std::function<void(int)> onSignal)
{
    const sigset_t stops = stopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, &previousMask_);
    fd_ = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
    // When signalfd fails, the two signals stay blocked with nothing reading them, so the callback
    // never runs.
    if (fd_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, onSignal = std::move(onSignal)] {
        signalfd_siginfo info{};
        // The descriptor is non-blocking, so the loop drains every queued signal and stops at the
        // first short read.
        while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            onSignal(static_cast<int>(info.ssi_signo));
    });
}

StopSignals::~StopSignals()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

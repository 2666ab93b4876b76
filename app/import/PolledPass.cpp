/*
 * Runs one pass per timer tick and never lets a pass run twice at once: the timer stops during a
 * pass and is restarted afterwards, unless the pass ended Halted.
 */
#include "PolledPass.h"

#include "Errors.h"
#include "Notifier.h"
#include "WaitService.h"

PolledPass::PolledPass(const QString& timerName, std::function<PassEnd()> pass,
                       std::function<QString(const QString&)> failureMessage, QObject* parent)
    : QObject(parent), name_(timerName), pass_(std::move(pass)), failureMessage_(std::move(failureMessage))
{
    timer_.setObjectName(timerName);
    connect(&timer_, &QTimer::timeout, this, &PolledPass::tick);
}

void PolledPass::start()
{
    if (state_ == State::Busy)
        return;
    state_ = State::Waiting;
    // The interval is the wait service's scaling of 1000 ms, never less than 1.
    timer_.start(qMax(1, waitService().interval(1000)));
}

void PolledPass::tick()
{
    if (state_ != State::Waiting)
        return;
    timer_.stop();
    state_ = State::Busy;
    // Any exception leaves end at Halted, so the timer is not restarted; an EAbort adds no
    // message.
    PassEnd end = PassEnd::Halted;
    try {
        end = pass_();
    } catch (const EAbort&) {
    } catch (const AppError& e) {
        notifier().message(failureMessage_(e.message()), Notifier::Kind::Error);
    }
    state_ = State::Stopped;
    if (end != PassEnd::Halted)
        start();
    // The signal is emitted after the restart, so a listener sees the pass Waiting again, or
    // Stopped when it halted.
    emit passEnded(end);
}

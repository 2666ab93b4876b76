#pragma once
// One import timer and its pass. Stopped when the window has just opened or after an
// error; waiting while it ticks once a second; busy inside its pass, with the timer
// stopped, so a pass never runs twice at once. An error leaves it stopped until the
// window is opened again.
#include <QObject>
#include <QTimer>
#include <functional>

enum class PassEnd {
    Idle,      // nothing was pending
    Progress,  // something was handled, or is not ready yet
    Halted,    // an error or a print not completed: the timer stays stopped
    Waiting,   // a document waits for the printer to say whether it printed it: nothing was taken
};

class PolledPass : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Waiting, Busy };
    // The pass throws AppError on failure; `failureMessage` words it for the operator
    // (an EAbort has shown its cause already).
    PolledPass(const QString& timerName, std::function<PassEnd()> pass,
               std::function<QString(const QString&)> failureMessage, QObject* parent = nullptr);

    const QString& timerName() const { return name_; }
    State state() const { return state_; }
    // From stopped: the timer ticks once a second (scaled like every wait).
    void start();
    // The timer's handler.
    void tick();

signals:
    void passEnded(PassEnd end);

private:
    QString name_;
    std::function<PassEnd()> pass_;
    std::function<QString(const QString&)> failureMessage_;
    QTimer timer_;
    State state_ = State::Stopped;
};

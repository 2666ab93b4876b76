#include "WaitService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

void WaitService::wait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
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

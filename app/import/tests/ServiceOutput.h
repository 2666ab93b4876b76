#pragma once
// Reading a running service's log lines in tests.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

// Collects `service`'s standard error into `log` until it holds `text` (true) or a minute
// has passed (false).
inline bool waitForLogLine(QProcess& service, QString& log, const QString& text)
{
    for (QDeadlineTimer deadline(60000); !log.contains(text) && !deadline.hasExpired();) {
        service.waitForReadyRead(100);
        log += QString::fromUtf8(service.readAllStandardError());
    }
    return log.contains(text);
}

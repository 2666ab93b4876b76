/*
 * Writes each notification as one time-stamped line on standard error, and answers every question
 * as refused, since no operator is present.
 */
#include "ServiceLog.h"

#include "WaitService.h"

#include <QTextStream>

void ServiceLog::line(const QString& key, const QString& text)
{
    QString oneLine = text;
    // "\r\n" is replaced first, so it becomes one separator and not two.
    oneLine.replace("\r\n", " / ").replace('\n', " / ").replace('\r', " / ");
    QTextStream(stderr) << waitService().now().toString("yyyy-MM-dd HH:mm:ss") << " tipo " << tipoInterfaz_ << ' '
                        << (key.isEmpty() ? QString("-") : key) << ": " << oneLine << Qt::endl;
}

void ServiceLog::message(const QString& text, Kind) { line(text); }

bool ServiceLog::confirm(const QString& text)
{
    line(text + " (sin operador: no)");
    return false;
}

std::optional<QString> ServiceLog::input(const QString& caption, const QString& prompt, const QString&, bool)
{
    line(caption + " " + prompt + " (sin operador: sin respuesta)");
    return std::nullopt;
}

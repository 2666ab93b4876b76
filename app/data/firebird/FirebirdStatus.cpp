/*
 * Turns a status vector into an error: fb_interpret yields its messages one at a time and advances
 * the pointer, and isc_sqlcode gives the SQL code, left out when it is -1.
 */
#include "FirebirdStatus.h"

QString FirebirdStatus::textOf(const ISC_STATUS* status)
{
    QString text;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &status)) {
        if (!text.isEmpty())
            text += " - ";
        text += QString::fromUtf8(buffer);
    }
    return text;
}

QSqlError FirebirdStatus::error(const QString& what, QSqlError::ErrorType type) const
{
    const QString text = textOf(status_);
    const ISC_LONG sqlCode = isc_sqlcode(status_);
    return QSqlError(what, text, type, sqlCode != -1 ? QString::number(sqlCode) : QString());
}

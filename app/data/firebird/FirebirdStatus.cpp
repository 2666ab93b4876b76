#include "FirebirdStatus.h"

QSqlError FirebirdStatus::error(const QString& what, QSqlError::ErrorType type) const
{
    QString text;
    char buffer[1024];
    const ISC_STATUS* cursor = status_;
    while (fb_interpret(buffer, sizeof buffer, &cursor)) {
        if (!text.isEmpty())
            text += " - ";
        text += QString::fromUtf8(buffer);
    }
    const ISC_LONG sqlCode = isc_sqlcode(status_);
    return QSqlError(what, text, type, sqlCode != -1 ? QString::number(sqlCode) : QString());
}

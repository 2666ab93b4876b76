#pragma once
// The client library's status vector, and the error the rest of the program reads from it.
#include <QSqlError>
#include <ibase.h>

class FirebirdStatus {
public:
    ISC_STATUS* vector() { return status_; }
    bool failed() const { return status_[0] == 1 && status_[1] > 0; }
    // The engine's messages of a status vector, joined by " - ".
    static QString textOf(const ISC_STATUS* status);
    // The engine's messages joined by " - " and the SQL code as the native error code, as
    // the data module's translation of errors expects them.
    QSqlError error(const QString& what, QSqlError::ErrorType type) const;

private:
    ISC_STATUS_ARRAY status_ = {};
};

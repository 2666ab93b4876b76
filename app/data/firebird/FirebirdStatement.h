#pragma once
// One prepared statement of the connection. The engine keeps a prepared statement for the
// attachment, not for a transaction, so the same one runs in whichever transaction is open.
#include "FirebirdDescriptor.h"
#include "FirebirdStatus.h"

#include <QString>

class FirebirdStatement {
public:
    FirebirdStatement(isc_db_handle db, QString sql) : db_(db), sql_(std::move(sql)) {}
    ~FirebirdStatement() { drop(); }
    FirebirdStatement(const FirebirdStatement&) = delete;
    FirebirdStatement& operator=(const FirebirdStatement&) = delete;

    // Prepares and describes the statement; `transaction` only serves to read the metadata.
    bool prepare(isc_tr_handle* transaction, FirebirdStatus& status);
    const QString& sql() const { return sql_; }
    bool isValid() const { return handle_ != 0; }
    bool returnsRows() const;
    // A procedure call or RETURNING hands its one row over at once, without a cursor.
    bool rowComesAtOnce() const { return type_ == isc_info_sql_stmt_exec_procedure; }
    bool isDefinition() const { return type_ == isc_info_sql_stmt_ddl; }
    // A statement that only reads, which may run in a read-only transaction.
    bool onlyReads() const;
    bool readsMonitoring() const { return sql_.contains("MON$", Qt::CaseInsensitive); }

    // Runs it in `transaction`; a statement returning rows opens its cursor (a procedure
    // call or RETURNING leaves its one row in the output at once).
    bool execute(isc_tr_handle* transaction, const QVariantList& values, FirebirdStatus& status, QString& error);
    // True for a row, false at the end or on an error (status tells).
    bool fetch(FirebirdStatus& status);
    void closeCursor();
    int rowsAffected();

    int columns() const { return output_.size(); }
    bool isNull(int i) const { return output_.isNull(i); }
    // `transaction` is the one the statement ran in (a BLOB is read through it).
    QVariant value(int i, isc_tr_handle* transaction, FirebirdStatus& status) { return output_.value(i, &db_, transaction, status); }
    QSqlField field(int i) const { return output_.field(i); }
    // Frees the handle; a statement left behind by a closed connection is dropped this way.
    void drop();

private:
    bool describe(FirebirdDescriptor& descriptor, bool input, FirebirdStatus& status);

    isc_db_handle db_;
    QString sql_;
    isc_stmt_handle handle_ = 0;
    int type_ = 0;
    bool cursorOpen_ = false;
    bool rowWaiting_ = false;
    FirebirdDescriptor input_;
    FirebirdDescriptor output_;
};

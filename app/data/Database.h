#pragma once
// The one connection to the program's database, and the helpers every statement goes
// through: values are always bound, never placed into the statement text.
#include "Errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

class Database {
public:
    explicit Database(const QString& connectionName = "comqz32.dll");
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens `name` (a file for the embedded engine or "host:alias") as SYSDBA. Throws DbError.
    void open(const QString& name, const QString& password);
    void close();
    bool isOpen() const;
    QSqlDatabase connection() const;

    // Runs a statement with bound values (a Money value is bound as exact text, so write
    // CAST(? AS VARCHAR(40)) where it goes into a numeric column). Throws DbError.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {}) const;
    // Moves to the next row. A row the server fails to produce (an overflow, a lost
    // connection) is an error, never the end of the rows. Throws DbError.
    static bool next(QSqlQuery& query);
    // First column of the first row; ENoDataFound when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // Runs `work` in one short transaction, committed at once: every post and delete
    // is durable when it returns. A lock or key conflict with another desk is retried a
    // few times when `retryConflicts` says so; any other failure rolls back and rethrows.
    void inTransaction(const std::function<void()>& work,
                       const std::function<bool(const DbError&)>& retryConflicts = {}) const;
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Turns a driver error into the exception the program shows.
    static DbError translate(const QSqlError& error, const QString& sql);

private:
    QString connectionName_;
    mutable int transactionDepth_ = 0;
};

#pragma once
// The program's own Qt driver for its Firebird database. Qt's driver prepares every statement
// anew and ties a prepared statement to the transaction it was prepared in; this one keeps
// prepared statements for the attachment and runs each in the transaction open at the time:
// the program's own when one is open, otherwise a short one of its own for a change, or the
// connection's read transaction for a look-up. Every transaction reads committed data and
// never waits for a lock: a conflict with another desk fails at once.
#include "FirebirdStatementCache.h"
#include "FirebirdStatus.h"

#include <QSet>
#include <QSqlDriver>
#include <memory>

class FirebirdResult;

class FirebirdDriver : public QSqlDriver {
public:
    explicit FirebirdDriver(QObject* parent = nullptr) : QSqlDriver(parent) {}
    ~FirebirdDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    // `database` is a file for the embedded engine or "host:alias" on a server.
    bool open(const QString& database, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    // What the results use.
    isc_tr_handle* openTransaction() { return transaction_ ? &transaction_ : nullptr; }
    bool startTransaction(isc_tr_handle* transaction, bool readOnly, FirebirdStatus& status);
    // Look-ups outside the program's transactions share one read-only transaction that stays
    // open with the connection: each statement still reads what is committed at that moment,
    // without a start and a commit (two round trips to a server) around every look-up. A
    // read-only read-committed transaction is committed for the engine from its start, so it
    // holds back no garbage collection however long it stays open.
    isc_tr_handle* readTransaction(FirebirdStatus& status);
    std::unique_ptr<FirebirdStatement> statementFor(const QString& sql, FirebirdStatus& status);
    void giveBack(std::unique_ptr<FirebirdStatement> statement);
    void follow(FirebirdResult* result) { results_.insert(result); }
    void unfollow(FirebirdResult* result) { results_.remove(result); }

private:
    bool endTransaction(bool commit);

    isc_db_handle database_ = 0;
    isc_tr_handle transaction_ = 0;
    isc_tr_handle readTransaction_ = 0;
    FirebirdStatementCache statements_;
    QSet<FirebirdResult*> results_;
};

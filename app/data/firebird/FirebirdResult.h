#pragma once
// One query of the program's Firebird driver: a prepared statement taken from the driver's
// cache while the query uses it, its run, and the rows it reads one at a time.
#include "FirebirdStatement.h"
#include "FirebirdStatus.h"

#include <QSqlResult>
#include <memory>

class FirebirdDriver;

class FirebirdResult : public QSqlResult {
public:
    explicit FirebirdResult(FirebirdDriver* driver);
    ~FirebirdResult() override;

    // A transaction of the driver ends: a cursor still open in it is closed.
    void transactionEnding(const isc_tr_handle* ending);
    // The connection closes: everything that depends on it goes.
    void connectionClosing();

protected:
    // The text goes to the engine as written: its values are always "?", and a ":NAME" in
    // it belongs to the statement (a variable of an EXECUTE BLOCK), not to Qt.
    bool savePrepare(const QString& sql) override;
    bool prepare(const QString& sql) override;
    bool exec() override;
    bool reset(const QString& sql) override;
    bool fetch(int row) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override { return false; }
    QVariant data(int column) override;
    bool isNull(int column) override;
    int size() override { return -1; }
    int numRowsAffected() override;
    QSqlRecord record() const override;
    void detachFromResultSet() override { endRun(true); }

private:
    FirebirdDriver* owner() const;
    bool failed(const QString& what, QSqlError::ErrorType type);
    // Closes the cursor and ends the transaction of its own, if the run had one.
    void endRun(bool commit);
    void release();

    std::unique_ptr<FirebirdStatement> statement_;
    isc_tr_handle ownTransaction_ = 0;
    isc_tr_handle* runTransaction_ = nullptr;
    bool transactionEnded_ = false;
    FirebirdStatus status_;
};

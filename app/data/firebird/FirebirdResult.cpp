/*
 * Runs one query of the driver: prepare takes a prepared statement from the driver, exec chooses
 * the transaction to run it in, and the fetch calls read its rows one by one. The driver follows
 * each result from construction to destruction so it can tell it when its transaction ends or the
 * connection closes. runTransaction_ points at the transaction the current run uses: the driver's
 * open one, its read transaction, or ownTransaction_, which this result starts and ends itself.
 * endRun closes the cursor and ends ownTransaction_; release also gives the statement back to the
 * driver's cache.
 */
#include "FirebirdResult.h"

#include "FirebirdDriver.h"

#include <QSqlRecord>

FirebirdResult::FirebirdResult(FirebirdDriver* driver) : QSqlResult(driver) { driver->follow(this); }

// The run is ended and the statement returned to the cache before the result leaves the driver's
// list.
FirebirdResult::~FirebirdResult()
{
    release();
    if (FirebirdDriver* driver = owner())
        driver->unfollow(this);
}

FirebirdDriver* FirebirdResult::owner() const
{
    return const_cast<FirebirdDriver*>(static_cast<const FirebirdDriver*>(driver()));
}

bool FirebirdResult::failed(const QString& what, QSqlError::ErrorType type)
{
    setLastError(status_.error(what, type));
    return false;
}

// commit is true for a normal end and false after an error; the outcome of ending ownTransaction_
// is ignored. runTransaction_ is cleared even when it pointed at one of the driver's transactions,
// which are not ended here.
void FirebirdResult::endRun(bool commit)
{
    if (statement_)
        statement_->closeCursor();
    if (ownTransaction_) {
        ISC_STATUS_ARRAY ignored;
        if (commit)
            isc_commit_transaction(ignored, &ownTransaction_);
        else
            isc_rollback_transaction(ignored, &ownTransaction_);
        ownTransaction_ = 0;
    }
    runTransaction_ = nullptr;
}

// The statement goes back to the cache only while the connection is open; otherwise the reset
// destroys it and frees its handle.
void FirebirdResult::release()
{
    endRun(true);
    FirebirdDriver* driver = owner();
    if (statement_ && driver && driver->isOpen())
        driver->giveBack(std::move(statement_));
    statement_.reset();
}

// Only a run in that very transaction is affected: the driver passes the address of its own
// handle, the same address exec stored in runTransaction_. A procedure call's single row is
// already in the output buffers and can still be read; a cursor's remaining rows are lost, so
// later fetches fail with an explanation.
void FirebirdResult::transactionEnding(const isc_tr_handle* ending)
{
    if (!runTransaction_ || runTransaction_ != ending)
        return;
    statement_->closeCursor();
    runTransaction_ = nullptr;
    transactionEnded_ = !statement_->rowComesAtOnce();
}

// No giveBack here: the driver is clearing its cache, so the statement is destroyed; the own
// transaction is ended while the attachment still exists.
void FirebirdResult::connectionClosing()
{
    endRun(true);
    statement_.reset();
    setActive(false);
}

// setQuery stores the text so that lastQuery reports it.
bool FirebirdResult::savePrepare(const QString& sql)
{
    setQuery(sql);
    return prepare(sql);
}

// Any earlier statement goes back to the cache first. setSelect follows the statement's type at
// once, so Qt knows before exec whether rows will come.
bool FirebirdResult::prepare(const QString& sql)
{
    release();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    FirebirdDriver* driver = owner();
    if (!driver || !driver->isOpen())
        return false;
    statement_ = driver->statementFor(sql, status_);
    if (!statement_)
        return failed("Could not prepare statement", QSqlError::StatementError);
    setSelect(statement_->returnsRows());
    return true;
}

bool FirebirdResult::reset(const QString& sql) { return prepare(sql) && exec(); }

// Each run first ends the previous one, committing its own transaction. The transaction is the
// program's open one if there is one. Otherwise a plain SELECT not reading MON$ tables uses the
// shared read transaction, and anything else gets a new own transaction: read-only for a MON$
// SELECT, read-write for a change. On failure, a non-empty bindError means a value could not be
// passed and is reported as a statement error; otherwise the engine's status is used.
bool FirebirdResult::exec()
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    endRun(true);
    transactionEnded_ = false;
    FirebirdDriver* driver = owner();
    if (!statement_ || !driver || !driver->isOpen())
        return false;
    runTransaction_ = driver->openTransaction();
    if (!runTransaction_) {
        // The monitoring tables hold still for the life of the transaction that reads them,
        // so a look-up of theirs takes a transaction of its own to see the present.
        if (statement_->onlyReads() && !statement_->readsMonitoring())
            runTransaction_ = driver->readTransaction(status_);
        else if (driver->startTransaction(&ownTransaction_, statement_->onlyReads(), status_))
            runTransaction_ = &ownTransaction_;
        if (!runTransaction_)
            return failed("Could not start transaction", QSqlError::TransactionError);
    }
    QString bindError;
    if (!statement_->execute(runTransaction_, boundValues(), status_, bindError)) {
        endRun(false);
        if (!bindError.isEmpty()) {
            setLastError(QSqlError("Unable to execute query", bindError, QSqlError::StatementError));
            return false;
        }
        return failed("Unable to execute query", QSqlError::UnknownError);
    }
    setSelect(statement_->returnsRows());
    // Outside a transaction of the program's, a change is committed at once, as is a row
    // that came at once; a cursor keeps its read-only transaction until its last row.
    if (ownTransaction_ && (!isSelect() || statement_->rowComesAtOnce())) {
        // Example: an UPDATE with no program transaction is committed here, while a MON$ SELECT
        // with a cursor keeps ownTransaction_ until fetchNext reaches the end and endRun commits
        // it.
        if (isc_commit_transaction(status_.vector(), &ownTransaction_)) {
            endRun(false);
            return failed("Unable to commit transaction", QSqlError::TransactionError);
        }
        ownTransaction_ = 0;
        runTransaction_ = nullptr;
    }
    setActive(true);
    return true;
}

// Only the next row can be read. fetch returns false both at the end and on an error, so the
// status vector tells them apart; the run is then committed after a normal end or rolled back
// after an error, and the position moves past the last row.
bool FirebirdResult::fetchNext()
{
    if (transactionEnded_) {
        setLastError(QSqlError("Could not fetch next item",
                               "The transaction this query ran in has ended before its last row was read",
                               QSqlError::StatementError));
        return false;
    }
    if (!statement_ || at() == QSql::AfterLastRow)
        return false;
    if (statement_->fetch(status_)) {
        setAt(at() + 1);
        return true;
    }
    const bool error = status_.failed();
    if (error)
        failed("Could not fetch next item", QSqlError::StatementError);
    endRun(!error);
    setAt(QSql::AfterLastRow);
    return false;
}

// Only from before the first row, since the cursor cannot go back.
bool FirebirdResult::fetchFirst() { return at() == QSql::BeforeFirstRow && fetchNext(); }

// Only the row right after the current one; any other position fails.
bool FirebirdResult::fetch(int row) { return row == at() + 1 && fetchNext(); }

QVariant FirebirdResult::data(int column)
{
    if (!statement_ || column < 0 || column >= statement_->columns())
        return {};
    // When the run's transaction has already ended, as after a row that came at once and was
    // committed, the address of ownTransaction_ is passed instead.
    return statement_->value(column, runTransaction_ ? runTransaction_ : &ownTransaction_, status_);
}

bool FirebirdResult::isNull(int column)
{
    // No statement or a column out of range counts as null.
    return !statement_ || column < 0 || column >= statement_->columns() || statement_->isNull(column);
}

// -1, meaning unknown, when there is no statement.
int FirebirdResult::numRowsAffected() { return statement_ ? statement_->rowsAffected() : -1; }

// The fields describe the output columns as they were described at prepare.
QSqlRecord FirebirdResult::record() const
{
    QSqlRecord record;
    if (!isActive() || !statement_)
        return record;
    for (int i = 0; i < statement_->columns(); ++i)
        record.append(statement_->field(i));
    return record;
}

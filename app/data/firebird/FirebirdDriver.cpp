/*
 * Attaches to the database, hands out results, and keeps the connection's transactions and its
 * cache of prepared statements. A result asks statementFor for a prepared statement and hands it
 * back through giveBack when done; the cache holds no entry for it meanwhile, so two results never
 * share one. The program's transaction is begun and ended here. Before that transaction ends, or
 * the connection closes, every followed result is told, so its cursor closes first. The read-only
 * transaction is started on first use and lasts until close.
 */
#include "FirebirdDriver.h"

#include "FirebirdResult.h"

#include <QFile>

namespace {
// Both parameter blocks start with the version byte and ask for read committed with record
// versions and no wait, so a locked row fails at once instead of blocking; they differ only in
// write versus read.
const char kReadWrite[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                           isc_tpb_nowait};
const char kReadOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                          isc_tpb_nowait};

// Appends one cluster of a parameter block: the item byte, then the value's length in a single
// byte, then the value's bytes.
void addParameter(QByteArray& dpb, char item, const QByteArray& value)
{
    dpb += item;
    dpb += char(value.size());
    dpb += value;
}
}

FirebirdDriver::~FirebirdDriver() { close(); }

bool FirebirdDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BLOB:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

// Host, port and options are not used: where to connect is all in `database`. Any earlier
// attachment is closed first. On failure the handle is set back to 0 so that close() finds nothing
// to detach.
bool FirebirdDriver::open(const QString& database, const QString& user, const QString& password, const QString&,
                          int, const QString&)
{
    close();
    QByteArray dpb(1, char(isc_dpb_version1));
    addParameter(dpb, isc_dpb_user_name, user.toUtf8());
    addParameter(dpb, isc_dpb_password, password.toUtf8());
    addParameter(dpb, isc_dpb_lc_ctype, "UTF8");
    FirebirdStatus status;
    // encodeName gives the name in the local file-system encoding, as a path for the embedded
    // engine needs.
    const QByteArray name = QFile::encodeName(database);
    if (isc_attach_database(status.vector(), 0, name.constData(), &database_, short(dpb.size()), dpb.constData())) {
        database_ = 0;
        setLastError(status.error("Error opening database", QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

// Results are told first, while the attachment still exists, so each can close its cursor and end
// its own transaction. Then the cache is cleared, which destroys the idle statements and frees
// their handles. The program's open transaction is rolled back and the read transaction committed;
// their errors are ignored because the attachment goes anyway.
void FirebirdDriver::close()
{
    if (!database_)
        return;
    for (FirebirdResult* result : std::as_const(results_))
        result->connectionClosing();
    statements_.clear();
    ISC_STATUS_ARRAY ignored;
    if (transaction_)
        isc_rollback_transaction(ignored, &transaction_);
    transaction_ = 0;
    if (readTransaction_)
        isc_commit_transaction(ignored, &readTransaction_);
    readTransaction_ = 0;
    isc_detach_database(ignored, &database_);
    database_ = 0;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* FirebirdDriver::createResult() const { return new FirebirdResult(const_cast<FirebirdDriver*>(this)); }

// sizeof of each array gives its byte count (five items) as the block length.
bool FirebirdDriver::startTransaction(isc_tr_handle* transaction, bool readOnly, FirebirdStatus& status)
{
    const char* parameters = readOnly ? kReadOnly : kReadWrite;
    const short length = readOnly ? sizeof kReadOnly : sizeof kReadWrite;
    return isc_start_transaction(status.vector(), transaction, 1, &database_, length, parameters) == 0;
}

// Started on the first look-up and reused until close; a failed start leaves the handle 0, so the
// next call tries again.
isc_tr_handle* FirebirdDriver::readTransaction(FirebirdStatus& status)
{
    if (!readTransaction_ && !startTransaction(&readTransaction_, true, status))
        return nullptr;
    return &readTransaction_;
}

// Only one program transaction at a time: a second begin returns false without setting an error.
bool FirebirdDriver::beginTransaction()
{
    if (!isOpen() || transaction_)
        return false;
    FirebirdStatus status;
    if (!startTransaction(&transaction_, false, status)) {
        setLastError(status.error("Could not start transaction", QSqlError::TransactionError));
        return false;
    }
    return true;
}

// Results running in this transaction are told before it ends so their cursors close first; a
// result whose cursor still had rows will then refuse further fetches. On a failed commit or
// rollback the handle stays set, so the transaction still counts as open.
bool FirebirdDriver::endTransaction(bool commit)
{
    if (!transaction_)
        return false;
    for (FirebirdResult* result : std::as_const(results_))
        result->transactionEnding(&transaction_);
    FirebirdStatus status;
    if (commit ? isc_commit_transaction(status.vector(), &transaction_)
               : isc_rollback_transaction(status.vector(), &transaction_)) {
        setLastError(status.error(commit ? "Unable to commit transaction" : "Unable to rollback transaction",
                                  QSqlError::TransactionError));
        return false;
    }
    transaction_ = 0;
    return true;
}

bool FirebirdDriver::commitTransaction() { return endTransaction(true); }

bool FirebirdDriver::rollbackTransaction() { return endTransaction(false); }

// A statement cached for the same text is reused as is. Otherwise it is prepared in the program's
// open transaction, or else in the read transaction. A definition empties the cache before it
// runs, because the engine refuses a metadata change while a prepared statement uses the object.
std::unique_ptr<FirebirdStatement> FirebirdDriver::statementFor(const QString& sql, FirebirdStatus& status)
{
    if (auto kept = statements_.take(sql))
        return kept;
    auto statement = std::make_unique<FirebirdStatement>(database_, sql);
    // Preparing reads the metadata through a transaction: the open one, or the read transaction.
    isc_tr_handle* transaction = openTransaction();
    if (!transaction && !(transaction = readTransaction(status)))
        return nullptr;
    if (!statement->prepare(transaction, status))
        return nullptr;
    if (statement->isDefinition())
        statements_.clear();
    return statement;
}

// The cursor is closed so the next taker finds the statement idle; a definition or a statement
// without a handle is destroyed here instead of kept.
void FirebirdDriver::giveBack(std::unique_ptr<FirebirdStatement> statement)
{
    statement->closeCursor();
    if (statement->isValid() && !statement->isDefinition())
        statements_.keep(std::move(statement));
}

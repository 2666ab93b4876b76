/*
 * Wraps one named Qt SQL connection over the Firebird driver: open registers and opens it, exec
 * prepares and binds every statement, next and scalar read results, and every driver failure comes
 * back as a DbError through translate. inTransaction keeps a depth counter so nested calls join
 * the outermost transaction, which alone commits, rolls back and retries conflicts.
 */
#include "Database.h"

#include "FirebirdErrors.h"
#include "Money.h"
#include "firebird/FirebirdDriver.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QRandomGenerator>
#include <QThread>

Database::Database(const QString& connectionName) : connectionName_(connectionName) {}

Database::~Database() { close(); }

void Database::open(const QString& name, const QString& password)
{
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(new FirebirdDriver, connectionName_);
    db.setDatabaseName(name);
    db.setUserName("SYSDBA");
    db.setPassword(password);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // The local handle is released before removeDatabase, which expects no copy of the
        // connection to remain in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw DbError(DbError::Kind::Connection,
                      QString("No se puede abrir la base de datos %1: %2").arg(name, explainEngineError(error.databaseText())),
                      error.text());
    }
}

void Database::close()
{
    if (!QSqlDatabase::contains(connectionName_))
        return;
    {
        // The scoped handle ends before removeDatabase for the same reason.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase Database::connection() const { return QSqlDatabase::database(connectionName_, false); }

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) const
{
    QSqlQuery query(connection());
    // With forward-only rows the driver need not keep rows that have already been read.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw translate(query.lastError(), sql);
    for (const QVariant& value : params) {
        // Money goes in as exact text, which the statement must cast, so no decimal passes through
        // a double.
        if (value.metaType() == QMetaType::fromType<Money>())
            query.addBindValue(value.value<Money>().toShortString());
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        throw translate(query.lastError(), sql);
    return query;
}

bool Database::next(QSqlQuery& query)
{
    if (query.next())
        return true;
    // query.next() also returns false on a failure; the last error tells the two cases apart.
    if (query.lastError().isValid())
        throw translate(query.lastError(), query.lastQuery());
    return false;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const
{
    QSqlQuery query = exec(sql, params);
    if (!next(query))
        throw ENoDataFound();
    return query.value(0);
}

void Database::inTransaction(const std::function<void()>& work,
                             const std::function<bool(const DbError&)>& retryConflicts) const
{
    // A nested call runs inside the outer transaction, with no commit and no retry here; any throw
    // reaches the outer call, which rolls back everything.
    if (transactionDepth_ > 0) {
        work();
        return;
    }
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        QSqlDatabase db = connection();
        if (!db.transaction())
            throw translate(db.lastError(), "START TRANSACTION");
        // Raised before the work runs, so code inside it, such as Dataset::open, sees
        // inTransaction() as true.
        ++transactionDepth_;
        try {
            work();
            // Lowered before the commit, so when the commit throws, the guarded decrement in the
            // handler does not lower it a second time.
            --transactionDepth_;
            if (!db.commit())
                throw translate(db.lastError(), "COMMIT");
            return;
        } catch (const DbError& error) {
            if (transactionDepth_ > 0)
                --transactionDepth_;
            db.rollback();
            // At most ten attempts in all. Only lock conflicts pause: on attempt 3 the pause is
            // 1,500 to 4,497 microseconds, while other retried kinds, such as a key clash, start
            // again at once.
            if (attempt < kAttempts && retryConflicts && retryConflicts(error)) {
                // Nothing waits for a lock: a row another desk holds for a moment (a key
                // counter, held for well under a millisecond) is tried again after a pause
                // of about that order, growing and uneven so that desks fall out of step.
                if (error.kind() == DbError::Kind::LockConflict)
                    QThread::usleep(QRandomGenerator::global()->bounded(500, 1500) * attempt);
                continue;
            }
            throw;
        } catch (...) {
            if (transactionDepth_ > 0)
                --transactionDepth_;
            db.rollback();
            throw;
        }
    }
}

DbError Database::translate(const QSqlError& error, const QString& sql)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const int code = error.nativeErrorCode().toInt();
    // The quoted constraint or index name is kept in upper case, so pk_x in the text gives PK_X.
    static const QRegularExpression constraintPattern("(?:constraint|unique index) \"([^\"]+)\"");
    const QString constraint = constraintPattern.match(text).captured(1).toUpper();
    const QString detail = text + " [" + sql.simplified().left(200) + "]";
    // The kinds are checked in this order, by native code or by message text, so a text that
    // matches several takes the first; anything left over is Other.
    if (code == -803 || text.contains("violation of PRIMARY or UNIQUE KEY"))
        return DbError(DbError::Kind::UniqueViolation, "Ya existe un registro con ese valor.", detail, constraint);
    if (code == -530 || text.contains("violation of FOREIGN KEY"))
        return DbError(DbError::Kind::ForeignKeyViolation,
                       "El registro esta relacionado con otros datos y no se puede guardar ni eliminar.", detail,
                       constraint);
    if (code == -913 || text.contains("lock conflict") || text.contains("update conflict") ||
        text.contains("deadlock"))
        // Said in the operator's words, with the server's own text kept for whoever supports the shop.
        return DbError(DbError::Kind::LockConflict,
                       QString::fromUtf8("Otro puesto u otro programa está modificando el mismo registro; "
                                         "no se guardó. Intente nuevamente en un momento. (motor: %1)")
                           .arg(text.simplified()),
                       detail);
    if (text.contains("connection") || text.contains("network") || text.contains("shutdown"))
        return DbError(DbError::Kind::Connection,
                       "Se perdio la conexion con la base de datos: " + explainEngineError(text), detail);
    return DbError(DbError::Kind::Other, "Error de base de datos: " + explainEngineError(text), detail);
}

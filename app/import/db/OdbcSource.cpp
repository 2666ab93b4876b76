#include "OdbcSource.h"

#include "ConversionRules.h"
#include "Errors.h"
#include "Money.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sql.h>
#include <sqlext.h>

namespace {
QString driverReason(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// The engine behind an open ODBC connection, as its driver names it ("MariaDB", "PostgreSQL").
QString dbmsName(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // The connection handle (SQLHDBC); Qt 6 names its type by what it is, a void*.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    SQLHDBC connection = *static_cast<const SQLHDBC*>(handle.constData());
    char name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length)))
        return {};
    return QString::fromUtf8(name, std::min<int>(length, sizeof name - 1));
}

// Qt takes a text with "DRIVER=" or "SERVER=" as a connection string and puts "DSN=" before
// any other, so "DSN=ventas;UID=..." (as unixODBC's isql -k takes it) became "DSN=DSN=ventas;..."
// and no data source was found. That leading "DSN=" is Qt's to add.
QString forQtOdbc(const QString& connection)
{
    const QString trimmed = connection.trimmed();
    const bool connectionString = trimmed.contains("DRIVER=", Qt::CaseInsensitive) ||
                                  trimmed.contains("SERVER=", Qt::CaseInsensitive);
    if (!connectionString && trimmed.startsWith("DSN=", Qt::CaseInsensitive))
        return trimmed.mid(4);
    return connection;
}

// Qt binds a text with its terminating NUL counted in its length. Most drivers stop at the
// NUL; MariaDB's and MySQL's keep it, so 'CIA1' would be compared (and stored) as
// 'CIA1\0' and match nothing. Those get the text as UTF-8 bytes instead.
bool keepsBoundNul(const QString& dbms)
{
    return dbms.contains("MariaDB", Qt::CaseInsensitive) || dbms.contains("MySQL", Qt::CaseInsensitive);
}
}

int SourceRow::index(const QString& column) const
{
    const auto found = columns_->constFind(column.toLower());
    if (found == columns_->constEnd())
        throw AppError(QString("La fuente no tiene la columna %1.").arg(column));
    return *found;
}

bool SourceRow::isNull(const QString& column) const { return values_.at(index(column)).isNull(); }

QVariant SourceRow::value(const QString& column) const { return values_.at(index(column)); }

QString SourceRow::text(const QString& column) const
{
    const QVariant& v = values_.at(index(column));
    if (v.isNull())
        return {};
    QString t = v.toString();
    while (t.endsWith(' '))
        t.chop(1);
    return t;
}

Money SourceRow::number(const QString& column) const
{
    const QVariant& v = values_.at(index(column));
    if (v.isNull())
        return {};
    const QString text = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 4) : v.toString();
    const std::optional<Money> parsed = parseSourceNumber(text);
    if (!parsed)
        throw AppError(QString("la columna %1 tiene '%2', que no es un numero.").arg(column, text.left(40)));
    return *parsed;
}

OdbcSource::OdbcSource(const QString& name) : name_(QString("%1-%2").arg(name).arg(reinterpret_cast<quintptr>(this)))
{
}

OdbcSource::~OdbcSource() { close(); }

void OdbcSource::open(const OdbcLogin& login)
{
    close();
    if (login.connection.trimmed().isEmpty())
        throw AppError("Falta la cadena de conexion de la fuente de datos (EMPRESA.CONECCION).");
    QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name_);
    db.setDatabaseName(forQtOdbc(login.connection));
    db.setUserName(login.user);
    db.setPassword(login.password);
    // DECIMAL columns as text, so amounts keep every digit.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QString reason = driverReason(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw AppError(reason);
    }
    textAsBytes_ = keepsBoundNul(dbmsName(db));
}

void OdbcSource::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool OdbcSource::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

namespace {
QSqlQuery run(const QString& connection, const QString& sql, const QVariantList& values, bool textAsBytes)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        throw AppError("La conexion con la fuente de datos no esta abierta.");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw AppError(driverReason(q.lastError()));
    for (const QVariant& v : values) {
        if (v.metaType() == QMetaType::fromType<Money>())
            q.addBindValue(v.value<Money>().toString(2));
        else if (textAsBytes && v.typeId() == QMetaType::QString)
            q.addBindValue(v.toString().toUtf8());
        else
            q.addBindValue(v);
    }
    if (!q.exec())
        throw AppError(driverReason(q.lastError()));
    return q;
}
}

QVector<SourceRow> OdbcSource::rows(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = run(name_, sql, values, textAsBytes_);
    auto names = std::make_shared<QHash<QString, int>>();
    const QSqlRecord shape = q.record();
    for (int i = 0; i < shape.count(); ++i)
        names->insert(shape.fieldName(i).toLower(), i);
    const SourceRow::Columns columns = names;
    QVector<SourceRow> result;
    while (q.next()) {
        QVariantList values;
        values.reserve(shape.count());
        for (int i = 0; i < shape.count(); ++i)
            values << q.value(i);
        result.append(SourceRow(columns, std::move(values)));
    }
    if (q.lastError().isValid())
        throw AppError(driverReason(q.lastError()));
    return result;
}

int OdbcSource::exec(const QString& sql, const QVariantList& values)
{
    return run(name_, sql, values, textAsBytes_).numRowsAffected();
}

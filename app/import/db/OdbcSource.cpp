#include "OdbcSource.h"

#include "ConversionRules.h"
#include "Errors.h"
#include "Money.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QString driverReason(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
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

OdbcSource::OdbcSource(const QString& name, bool textAsBytes)
    : name_(QString("%1-%2").arg(name).arg(reinterpret_cast<quintptr>(this))), textAsBytes_(textAsBytes)
{
}

OdbcSource::~OdbcSource() { close(); }

void OdbcSource::open(const OdbcLogin& login)
{
    close();
    if (login.connection.trimmed().isEmpty())
        throw AppError("Falta la cadena de conexion de la fuente de datos (EMPRESA.CONECCION).");
    QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name_);
    db.setDatabaseName(login.connection);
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

/*
 * Builds a TableInfo from the database catalogue. load() reads every column of a table in position
 * order, maps its catalogue type and scale to ColumnInfo::Type and converts its literal default.
 * It then reads the primary key columns in key order. indexOf() and column() look columns up by
 * name, ignoring letter case.
 */
#include "TableInfo.h"

#include "Database.h"
#include "Money.h"

#include <QDate>

namespace {
ColumnInfo::Type typeOf(int fieldType, int scale)
{
    switch (fieldType) {
    // A negative scale on one of these integer-stored types marks a fixed-point column, read as
    // Numeric; scale 0 keeps the plain integer type.
    case 7: return scale < 0 ? ColumnInfo::Type::Numeric : ColumnInfo::Type::SmallInt;
    case 8: return scale < 0 ? ColumnInfo::Type::Numeric : ColumnInfo::Type::Integer;
    case 16: return scale < 0 ? ColumnInfo::Type::Numeric : ColumnInfo::Type::BigInt;
    case 27: return ColumnInfo::Type::Double;
    case 14:
    case 37: return ColumnInfo::Type::Varchar;
    case 12: return ColumnInfo::Type::Date;
    case 13: return ColumnInfo::Type::Time;
    case 35: return ColumnInfo::Type::Timestamp;
    case 261: return ColumnInfo::Type::Blob;
    default: return ColumnInfo::Type::Other;
    }
}

// "DEFAULT 0", "DEFAULT ''", "default 'NOW'": only literals matter for new rows.
QVariant parseDefault(const QString& source, ColumnInfo::Type type)
{
    QString text = source.trimmed();
    if (!text.startsWith("DEFAULT", Qt::CaseInsensitive))
        return {};
    // 7 is the length of "DEFAULT".
    text = text.mid(7).trimmed();
    if (text.startsWith('\'') && text.endsWith('\'') && text.size() >= 2) {
        // Doubled quotes inside the literal stand for single quotes, so DEFAULT 'O''Brien' gives
        // O'Brien.
        const QString literal = text.mid(1, text.size() - 2).replace("''", "'");
        if (type == ColumnInfo::Type::Varchar || type == ColumnInfo::Type::Blob)
            return literal;
        return {};  // 'NOW' and similar are computed by the server
    }
    // Numeric defaults become Money values; text that Money::parse rejects gives no default.
    if (type == ColumnInfo::Type::Numeric) {
        if (auto m = Money::parse(text))
            return QVariant::fromValue(*m);
        return {};
    }
    bool ok = false;
    if (type == ColumnInfo::Type::Double) {
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    // Integer, date and time columns end up here. An unquoted default that is not a number, such
    // as CURRENT_DATE, fails the conversion and gives no default.
    const qlonglong n = text.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}
}

TableInfo TableInfo::load(const Database& db, const QString& table)
{
    TableInfo info;
    // Upper case matches the catalogue's stored names for unquoted identifiers, so "cliente" finds
    // CLIENTE.
    info.table = table.toUpper();
    // The column's own null flag and default take precedence over those of its domain; the default
    // source is cast so it can be read as text.
    QSqlQuery q = db.exec(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_PRECISION, 0), "
        "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
        "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
        "CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(500)) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION",
        {info.table});
    while (Database::next(q)) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        const int scale = q.value(3).toInt();
        c.type = typeOf(q.value(1).toInt(), scale);
        c.precision = q.value(2).toInt();
        // The catalogue stores scale as a negative number: a NUMERIC(15,2) column reads -2 and is
        // kept as 2.
        c.scale = -scale;
        c.length = q.value(4).toInt();
        c.notNull = q.value(5).toInt() == 1;
        c.defaultValue = parseDefault(q.value(6).toString(), c.type);
        // A numeric column with no recorded precision is given 18 digits.
        if (c.type == ColumnInfo::Type::Numeric && c.precision == 0)
            c.precision = 18;
        info.columns.push_back(c);
    }
    // No rows means the name matched no table.
    if (info.columns.isEmpty())
        throw AppError(QString("La tabla %1 no existe en la base de datos.").arg(info.table));
    QSqlQuery pk = db.exec(
        "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION",
        {info.table});
    // A table without a primary key leaves the list empty.
    while (Database::next(pk))
        info.primaryKey << pk.value(0).toString();
    return info;
}

int TableInfo::indexOf(const QString& column) const
{
    // Returns the first case-insensitive match, or -1 when there is none.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const ColumnInfo& TableInfo::column(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw AppError(QString("La columna %1 no existe en la tabla %2.").arg(name, table));
    return columns[i];
}

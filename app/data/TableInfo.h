#pragma once
// Column descriptions read from the database catalogue, so datasets convert, check and
// bind every value by its column's real type.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;

struct ColumnInfo {
    enum class Type { SmallInt, Integer, BigInt, Double, Numeric, Varchar, Date, Timestamp, Time, Blob, Other };
    QString name;
    Type type = Type::Other;
    int length = 0;     // characters (text columns)
    int precision = 0;  // digits (numeric columns)
    int scale = 0;      // decimals (numeric columns)
    bool notNull = false;
    QVariant defaultValue;  // the column's literal default, converted; invalid when none

    bool isNumeric() const { return type == Type::Numeric; }
    bool isInteger() const { return type == Type::SmallInt || type == Type::Integer || type == Type::BigInt; }
    bool isText() const { return type == Type::Varchar || type == Type::Blob; }
};

class TableInfo {
public:
    static TableInfo load(const Database& db, const QString& table);

    QString table;
    QVector<ColumnInfo> columns;
    QStringList primaryKey;

    int indexOf(const QString& column) const;
    const ColumnInfo& column(const QString& name) const;  // throws AppError for an unknown column
};

#pragma once
// The ODBC connection of a database source, owned by its importer. Values are always
// bound; the connection string and the password never appear in a message.
#include "Money.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <memory>

struct OdbcLogin {
    // A connection string ("DRIVER=...;..."), or a bare data source name.
    QString connection;
    QString user;
    QString password;
};

// One source row; columns are found without regard to capitals, since each engine
// reports unquoted names in its own case.
class SourceRow {
public:
    // Column names in lower case and their positions, shared by the rows of one statement.
    using Columns = std::shared_ptr<const QHash<QString, int>>;
    SourceRow(Columns columns, QVariantList values) : columns_(std::move(columns)), values_(std::move(values)) {}
    bool has(const QString& column) const { return columns_->contains(column.toLower()); }
    bool isNull(const QString& column) const;
    // Text with trailing blanks dropped (CHAR columns arrive padded); NULL gives "".
    QString text(const QString& column) const;
    QVariant value(const QString& column) const;
    // A number; NULL is 0. AppError naming the column when the value is no number.
    Money number(const QString& column) const;

private:
    int index(const QString& column) const;
    Columns columns_;
    QVariantList values_;
};

class OdbcSource {
public:
    explicit OdbcSource(const QString& name);
    ~OdbcSource();
    OdbcSource(const OdbcSource&) = delete;
    OdbcSource& operator=(const OdbcSource&) = delete;

    // AppError with the driver's reason when the source cannot be reached.
    void open(const OdbcLogin& login);
    void close();
    bool isOpen() const;

    // Every row of a statement. AppError when it fails, also half-way through the rows.
    QVector<SourceRow> rows(const QString& sql, const QVariantList& values = {});
    // A statement without rows; the number of rows it changed.
    int exec(const QString& sql, const QVariantList& values = {});

private:
    QString name_;
    // Texts are bound as UTF-8 bytes: the driver would keep Qt's terminating NUL (MariaDB's).
    bool textAsBytes_ = false;
};

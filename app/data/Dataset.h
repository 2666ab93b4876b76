#pragma once
// A table seen the way the business rules are written: a current row, the states
// browse / edit / insert, post and cancel, field change events, and hooks before and
// after each step. Rows are fetched a page at a time, so opening a large table is cheap.
// Every post and delete runs in its own short transaction and is durable when it returns.
#include "Database.h"
#include "Money.h"
#include "TableInfo.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Hook = std::function<void(Dataset&)>;

    // `name` follows the tb + table pattern (tbCliente); the table is read from the catalogue.
    Dataset(const Database& db, const QString& name, const QString& table, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return name_; }
    // The name without its first two characters: "tbCliente" -> "Cliente".
    QString stem() const { return name_.mid(2); }
    const TableInfo& info() const { return info_; }
    const Database& database() const { return db_; }

    // Shape of the rows (change before open, or refresh after).
    void setOrderBy(const QString& orderBy) { orderBy_ = orderBy; }
    void setFilter(const QString& whereSql, const QVariantList& params = {});
    // Keeps only the rows whose `detailField` equals the master's current `masterField`.
    void setMasterLink(Dataset* master, const QString& masterField, const QString& detailField);
    // A read-only column computed by the server for each row (a look-up of another table).
    void addCalculatedColumn(const QString& name, const QString& sqlExpression);

    void open();
    void close();
    // Reads the rows again, keeping the current row by key when it still exists.
    void refresh();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    bool canFetchMore() const;
    void fetchMore(int rows = kPageSize);
    void fetchAll();

    int currentIndex() const { return current_; }
    // Moving posts a pending edit first, as a data-aware grid does.
    void setCurrentIndex(int index);
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return current_ <= 0; }
    bool eof() const;
    // Finds the first row whose column equals `value` (fetching as needed) and makes it current.
    bool locate(const QString& field, const QVariant& value);

    QVariant value(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    // The value the field had when editing started (the current value when browsing).
    QVariant oldValue(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    Money money(const QString& field) const;
    qlonglong integer(const QString& field) const { return value(field).toLongLong(); }
    double real(const QString& field) const { return value(field).toDouble(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Converts and checks the value for the column (text cut to the column's length,
    // numbers rounded to its scale); a value that does not fit raises an AppError that
    // names the field. Runs the field's change handler when the value changed.
    void setValue(const QString& field, const QVariant& value);
    // A value the operator typed into a form or a grid. Where `blankEntryIsMissing`, blank text
    // typed into a column that needs a value counts as no value, so posting asks for it as
    // for a field never typed; code that stores an empty text on purpose uses setValue.
    void setEnteredValue(const QString& field, const QVariant& value);
    bool blankEntryIsMissing = false;
    void setFieldChangeHandler(const QString& field, std::function<void(Dataset&)> handler);
    // Runs before a new value is stored; throwing refuses the change and the field keeps its value.
    void setFieldValidator(const QString& field, std::function<void(Dataset&, const QVariant& newValue)> validator);
    // A read-only field computed in memory from the other fields of a row.
    void addComputedField(const QString& name, std::function<QVariant(const Dataset&, int row)> compute);
    bool isComputedField(const QString& field) const;
    // A text field keeps at most `length` characters (never more than its column holds);
    // longer values are cut as they are set, as the window's edit boxes cut them.
    void setFieldLength(const QString& field, int length);
    // The characters a text field keeps; 0 when nothing limits it.
    int fieldLength(const QString& field) const;
    void setFieldCaption(const QString& field, const QString& caption) { captions_[field.toUpper()] = caption; }
    QString fieldCaption(const QString& field) const;
    bool hasFieldCaption(const QString& field) const { return captions_.contains(field.toUpper()); }

    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    // False for tables that take an explicit "Editar" before a grid or editor may change them.
    bool autoEdit = true;

    Hook beforeInsert, onNewRecord, afterInsert;
    Hook beforeEdit, afterEdit;
    Hook beforePost, afterPost;
    Hook beforeCancel, afterCancel;
    Hook beforeDelete, afterDelete;
    // Before the cursor leaves the current row for another: may cancel a new row left untouched,
    // which would otherwise be stored on the way.
    Hook beforeScroll;
    Hook afterScroll;
    // Called when an insert collides with a row another desk stored meanwhile; return
    // true after choosing a new key to try the insert again.
    std::function<bool(Dataset&, const DbError&)> onKeyConflict;

    static constexpr int kPageSize = 200;

signals:
    void stateChanged();
    void currentChanged(int row);
    void rowsReset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void fieldChanged(const QString& field);

private:
    struct Calculated {
        QString name;
        QString expression;
    };
    using Row = QVector<QVariant>;

    int fieldIndex(const QString& field) const;
    QString selectSql(bool keyedSingleRow) const;
    Row readRow(const QSqlQuery& q) const;
    QVariant convert(const ColumnInfo& column, const QVariant& value) const;
    void requireValues() const;
    void insertRow();
    void updateRow();
    void reloadCurrentRow();
    void setState(State s);
    void setCurrentQuietly(int index);
    void masterScrolled();
    QVariantList keyValues(const Row& row) const;
    static QVariant bindable(const QVariant& v);

    const Database& db_;
    QString name_;
    TableInfo info_;
    QVector<Calculated> calculated_;
    QString orderBy_;
    QString filter_;
    QVariantList filterParams_;
    Dataset* master_ = nullptr;
    QString masterField_;
    QString detailField_;
    QHash<QString, std::function<void(Dataset&)>> changeHandlers_;
    QHash<QString, std::function<void(Dataset&, const QVariant&)>> validators_;
    QHash<QString, std::function<QVariant(const Dataset&, int)>> computed_;
    QHash<QString, QString> captions_;
    QHash<QString, int> fieldLengths_;

    QVector<Row> rows_;
    std::unique_ptr<QSqlQuery> cursor_;
    int current_ = -1;
    State state_ = State::Inactive;
    Row saved_;  // the row as it was before edit
};

/*
 * Keeps the rows of one table in memory, read through a forward cursor in chunks, and edits them
 * through the states Browse, Edit and Insert before writing changes with generated INSERT, UPDATE
 * and DELETE statements inside Database::inTransaction. Table columns come from TableInfo at
 * construction, followed by any calculated SQL columns and name-keyed computed fields. A detail
 * dataset linked to a master reopens when the master scrolls, filtered on the master's value.
 * Optional hooks such as beforeScroll, onNewRecord and afterPost are called at fixed points, and
 * numeric columns travel as text so Money keeps exact decimals.
 */
#include "Dataset.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {
// The formats are tried in order and the first valid parse wins, so a day-first text is read
// before the ISO form is tried.
const char* const kDateFormats[] = {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd-MM-yyyy"};

QString numberText(const QVariant& v)
{
    QString t = v.toString().trimmed();
    // A decimal comma is accepted, so "1,5" becomes "1.5".
    t.replace(',', '.');
    return t;
}

// The decimals of a plain number text ("1.23456" has 5); -1 when it is no plain number.
qsizetype decimalsTyped(const QString& text)
{
    // At least one digit is required: "1." gives 0 and "-.5" gives 1, while ".", "" and "1e5" give
    // -1.
    static const QRegularExpression number(R"(^[+-]?(?=\.?\d)\d*(?:\.(\d*))?$)");
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.capturedLength(1) : -1;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal and a null never equals a value; Money pairs compare as Money, and
    // everything else uses QVariant equality.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.metaType() == QMetaType::fromType<Money>() && b.metaType() == QMetaType::fromType<Money>())
        return a.value<Money>() == b.value<Money>();
    return a == b;
}
}

// The column list is read once here and stays fixed for the dataset's life.
Dataset::Dataset(const Database& db, const QString& name, const QString& table, QObject* parent)
    : QObject(parent), db_(db), name_(name), info_(TableInfo::load(db, table))
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

// Takes effect at the next open; the text is placed in parentheses in the WHERE, and its values
// are bound before the master's link value.
void Dataset::setFilter(const QString& whereSql, const QVariantList& params)
{
    filter_ = whereSql;
    filterParams_ = params;
}

void Dataset::setMasterLink(Dataset* master, const QString& masterField, const QString& detailField)
{
    // The old master is disconnected first, so relinking does not reopen this dataset twice for
    // each scroll.
    if (master_)
        disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    masterField_ = masterField;
    detailField_ = detailField;
    if (master_) {
        connect(master_, &Dataset::currentChanged, this, &Dataset::masterScrolled);
        connect(master_, &Dataset::rowsReset, this, &Dataset::masterScrolled);
    }
}

void Dataset::addCalculatedColumn(const QString& name, const QString& sqlExpression)
{
    // Calculated columns are read-only, are stored after the table columns and are named in upper
    // case.
    calculated_.push_back({name.toUpper(), sqlExpression});
}

int Dataset::fieldIndex(const QString& field) const
{
    const int i = info_.indexOf(field);
    if (i >= 0)
        return i;
    // A calculated column's index follows the table columns, so with five table columns the second
    // calculated one gets index 6.
    for (int c = 0; c < calculated_.size(); ++c)
        if (calculated_[c].name.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(info_.columns.size()) + c;
    throw AppError(QString("El campo %1 no existe en %2.").arg(field, name_));
}

void Dataset::setFieldLength(const QString& field, int length) { fieldLengths_[info_.column(field).name] = length; }

int Dataset::fieldLength(const QString& field) const
{
    const ColumnInfo& column = info_.column(field);
    const int kept = fieldLengths_.value(column.name, column.length);
    // The effective length is the smaller of the declared and the set length: declared 40 with 10
    // set gives 10, and with 100 set gives 40. A declared 0 means no cut unless a length was set.
    return column.length > 0 ? std::min(column.length, kept) : kept;
}

QString Dataset::fieldCaption(const QString& field) const
{
    return captions_.value(field.toUpper(), field.toUpper());
}

QString Dataset::selectSql(bool keyedSingleRow) const
{
    QStringList columns;
    for (const ColumnInfo& c : info_.columns) {
        // Numeric columns are read as text, so Money::parse gets exact decimals with no double in
        // between.
        if (c.isNumeric())
            columns << QString("CAST(T.%1 AS VARCHAR(40)) AS %1").arg(c.name);
        else
            columns << "T." + c.name;
    }
    for (const Calculated& c : calculated_)
        columns << QString("(%1) AS %2").arg(c.expression, c.name);
    QString sql = QString("SELECT %1 FROM %2 T").arg(columns.join(", "), info_.table);
    QStringList where;
    // A single-row read matches the primary key only, without the filter, the master link or the
    // order.
    if (keyedSingleRow) {
        for (const QString& k : info_.primaryKey)
            where << QString("T.%1 = ?").arg(k);
    } else {
        if (!filter_.isEmpty())
            where << "(" + filter_ + ")";
        if (master_)
            where << QString("T.%1 = ?").arg(detailField_);
    }
    if (!where.isEmpty())
        sql += " WHERE " + where.join(" AND ");
    if (!keyedSingleRow) {
        // Without an explicit order the rows follow the primary key.
        const QString order = orderBy_.isEmpty() ? info_.primaryKey.join(", ") : orderBy_;
        if (!order.isEmpty())
            sql += " ORDER BY " + order;
    }
    return sql;
}

Dataset::Row Dataset::readRow(const QSqlQuery& q) const
{
    Row row(info_.columns.size() + calculated_.size());
    for (int i = 0; i < info_.columns.size(); ++i) {
        const QVariant v = q.value(i);
        const ColumnInfo& c = info_.columns[i];
        // Null stays null; an unparsable numeric text becomes a zero Money, and integer columns
        // come back as qlonglong.
        if (v.isNull())
            row[i] = QVariant();
        else if (c.isNumeric())
            row[i] = QVariant::fromValue(Money::parse(v.toString()).value_or(Money()));
        else if (c.isInteger())
            row[i] = v.toLongLong();
        else
            row[i] = v;
    }
    for (int i = 0; i < calculated_.size(); ++i)
        row[info_.columns.size() + i] = q.value(info_.columns.size() + i);
    return row;
}

void Dataset::open()
{
    // An open dataset is left as it is; refresh and masterScrolled mark it Inactive first to force
    // a reopen.
    if (isActive())
        return;
    rows_.clear();
    current_ = -1;
    cursor_.reset();
    // A detail whose master is closed, empty or holds a null link value opens empty without
    // running a query.
    const bool masterless = master_ && (!master_->isActive() || master_->isEmpty() ||
                                        master_->value(masterField_).isNull());
    state_ = State::Browse;
    if (!masterless) {
        QVariantList params = filterParams_;
        if (master_)
            params << master_->value(masterField_);
        // Filter values come before the master's link value, in the order selectSql builds its
        // WHERE; inside a transaction every row is then read at once, otherwise only the first
        // chunk.
        cursor_ = std::make_unique<QSqlQuery>(db_.exec(selectSql(false), params));
        // A cursor must not outlive the transaction it was opened in.
        if (db_.inTransaction())
            fetchAll();
        else
            fetchMore();
    }
    current_ = rows_.isEmpty() ? -1 : 0;
    emit rowsReset();
    emit stateChanged();
    emit currentChanged(current_);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::close()
{
    cursor_.reset();
    rows_.clear();
    current_ = -1;
    state_ = State::Inactive;
    emit rowsReset();
    emit stateChanged();
}

void Dataset::refresh()
{
    if (isEditing())
        throw AppError(QString("Guarde o cancele los cambios de %1 antes de actualizar.").arg(name_));
    // The current row's key is remembered; after reopening, all rows are fetched to find it again,
    // and if it is gone the first row stays current.
    const QVariantList key = current_ >= 0 ? keyValues(rows_[current_]) : QVariantList();
    state_ = State::Inactive;
    open();
    if (key.isEmpty())
        return;
    fetchAll();
    for (int i = 0; i < rows_.size(); ++i) {
        if (keyValues(rows_[i]) == key) {
            setCurrentQuietly(i);
            break;
        }
    }
}

bool Dataset::canFetchMore() const { return cursor_ != nullptr; }

void Dataset::fetchMore(int count)
{
    if (!cursor_)
        return;
    const int first = recordCount();
    int fetched = 0;
    // Up to `count` rows are read, and fewer means the cursor is used up and dropped. With 1,000
    // asked and 250 left, 250 rows arrive and canFetchMore turns false; with exactly 1,000 left,
    // the cursor is dropped on the next call.
    while (fetched < count && cursor_->next()) {
        rows_.push_back(readRow(*cursor_));
        ++fetched;
    }
    if (fetched < count)
        cursor_.reset();
    // rowInserted is sent only after the whole chunk is in place.
    for (int i = first; i < recordCount(); ++i)
        emit rowInserted(i);
}

void Dataset::fetchAll()
{
    while (cursor_)
        fetchMore(1000);
}

// True when there is no current row, or on the last loaded row once the cursor is used up.
bool Dataset::eof() const { return current_ < 0 || (current_ >= recordCount() - 1 && !canFetchMore()); }

void Dataset::setCurrentQuietly(int index)
{
    // Skips the beforeScroll call and the post of pending edits that setCurrentIndex performs.
    current_ = index;
    emit currentChanged(current_);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::setCurrentIndex(int index)
{
    if (index == current_)
        return;
    if (beforeScroll) {
        beforeScroll(*this);
        // beforeScroll may move the current row itself; if it moved to the target, nothing more is
        // done.
        if (index == current_)
            return;
    }
    // A pending edit is posted before moving; if the post throws, the current row does not change.
    if (isEditing())
        post();
    while (index >= recordCount() && canFetchMore())
        fetchMore();
    // An index that is still out of range after fetching is ignored without any signal.
    if (index < 0 || index >= recordCount())
        return;
    setCurrentQuietly(index);
}

void Dataset::first() { setCurrentIndex(0); }

void Dataset::last()
{
    fetchAll();
    setCurrentIndex(recordCount() - 1);
}

void Dataset::next() { setCurrentIndex(current_ + 1); }
void Dataset::prior() { setCurrentIndex(current_ - 1); }

bool Dataset::locate(const QString& field, const QVariant& wanted)
{
    const int column = fieldIndex(field);
    const ColumnInfo* info = column < info_.columns.size() ? &info_.columns[column] : nullptr;
    // The wanted value goes through the column's conversion, so "5" matches an integer 5, while
    // calculated columns compare the raw value. Rows are fetched in chunks only as far as the
    // search needs.
    const QVariant target = info ? convert(*info, wanted) : wanted;
    for (int i = 0;; ++i) {
        if (i >= recordCount()) {
            if (!canFetchMore())
                return false;
            fetchMore();
            if (i >= recordCount())
                return false;
        }
        if (sameValue(rows_[i][column], target)) {
            setCurrentIndex(i);
            return true;
        }
    }
}

QVariant Dataset::value(const QString& field) const
{
    // Computed fields are looked up first, by upper-case name.
    if (const auto c = computed_.constFind(field.toUpper()); c != computed_.cend())
        return current_ >= 0 && current_ < recordCount() ? (*c)(*this, current_) : QVariant();
    if (current_ < 0 || current_ >= recordCount()) {
        // With no current row the name is still checked, so a misspelt field throws instead of
        // returning null.
        fieldIndex(field);
        return {};
    }
    return rows_[current_][fieldIndex(field)];
}

QVariant Dataset::value(int row, const QString& field) const
{
    if (row < 0 || row >= recordCount())
        return {};
    if (const auto c = computed_.constFind(field.toUpper()); c != computed_.cend())
        return (*c)(*this, row);
    return rows_[row][fieldIndex(field)];
}

QVariant Dataset::oldValue(const QString& field) const
{
    // In Edit the snapshot taken by edit() answers; a row being inserted has no old values.
    if (state_ == State::Edit && !saved_.isEmpty())
        return saved_[fieldIndex(field)];
    if (state_ == State::Insert)
        return {};
    return value(field);
}

Money Dataset::money(const QString& field) const
{
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.isNull())
        return Money();
    // Other values are parsed from text, and anything unparsable counts as zero.
    return Money::parse(numberText(v)).value_or(Money());
}

QVariant Dataset::convert(const ColumnInfo& column, const QVariant& value) const
{
    // An empty string for a column that is not text stands for null.
    if (value.isNull() || (value.metaType() == QMetaType::fromType<QString>() && value.toString().isEmpty() &&
                           !column.isText()))
        return {};
    const QString caption = fieldCaption(column.name);
    auto invalid = [&](const QString& kind) {
        return FieldError(column.name,
                          QString("'%1' no es %2 para el campo %3.").arg(value.toString().left(40), kind, caption));
    };
    switch (column.type) {
    case ColumnInfo::Type::Varchar: {
        const int kept = fieldLength(column.name);
        // Text is cut to the effective length, so "ABCDEFGHIJKL" with a length of 10 becomes
        // "ABCDEFGHIJ".
        return kept > 0 ? value.toString().left(kept) : value.toString();
    }
    case ColumnInfo::Type::Blob:
        return value.toString();
    case ColumnInfo::Type::SmallInt:
    case ColumnInfo::Type::Integer:
    case ColumnInfo::Type::BigInt: {
        bool ok = false;
        qlonglong n = value.toLongLong(&ok);
        if (!ok) {
            // A whole number written with decimals passes: "12.0" gives 12, while "12.5" is
            // refused.
            const double d = numberText(value).toDouble(&ok);
            if (!ok || d != std::trunc(d))
                throw invalid("un numero entero valido");
            n = static_cast<qlonglong>(d);
        }
        const qlonglong limit = column.type == ColumnInfo::Type::SmallInt ? 32767LL
                                : column.type == ColumnInfo::Type::Integer ? 2147483647LL
                                                                           : 9223372036854775807LL;
        // The range is symmetric except for one extra negative value, so a SmallInt takes -32768
        // to 32767.
        if (n > limit || n < -limit - 1)
            throw FieldError(column.name, QString("El valor %1 esta fuera del rango permitido para el campo %2.")
                                              .arg(n)
                                              .arg(caption));
        return n;
    }
    case ColumnInfo::Type::Numeric: {
        std::optional<Money> m;
        if (value.metaType() == QMetaType::fromType<Money>())
            m = value.value<Money>();
        else if (value.metaType() == QMetaType::fromType<double>() || value.metaType() == QMetaType::fromType<float>())
            m = Money::fromLongDouble(value.toDouble());
        else
            m = Money::parse(numberText(value));
        if (!m) {
            // Text that Money could not parse is sorted into three cases: too many decimals, a
            // plain number out of range, or no number at all.
            const qsizetype decimals = decimalsTyped(numberText(value));
            if (decimals > Money::kScale)
                throw AppError(QString("El campo %1 admite hasta %2 decimales.").arg(caption).arg(column.scale));
            if (decimals >= 0)
                throw AppError(QString("El valor %1 esta fuera del rango permitido para el campo %2.")
                                   .arg(value.toString().left(40), caption));
            throw invalid("un numero valido");
        }
        // The value is brought to the column's scale through its text form before the range check.
        if (column.scale < Money::kScale)
            m = Money::parse(m->toString(column.scale));
        long double limit = 1.0L;
        // The limit is 10 raised to the number of integer digits, so precision 9 with scale 2
        // allows up to 9999999.99 and refuses 10000000.00.
        for (int i = 0; i < column.precision - column.scale; ++i)
            limit *= 10.0L;
        if (std::fabs(m->toLongDouble()) >= limit)
            throw FieldError(column.name, QString("El valor %1 esta fuera del rango permitido para el campo %2.")
                                              .arg(m->toString(column.scale), caption));
        return QVariant::fromValue(*m);
    }
    case ColumnInfo::Type::Double: {
        if (value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().toDouble();
        bool ok = false;
        const double d = value.metaType() == QMetaType::fromType<QString>() ? numberText(value).toDouble(&ok)
                                                                            : value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw invalid("un numero valido");
        return d;
    }
    case ColumnInfo::Type::Date: {
        if (value.metaType() == QMetaType::fromType<QDate>())
            return value;
        if (value.metaType() == QMetaType::fromType<QDateTime>())
            return value.toDateTime().date();
        for (const char* format : kDateFormats) {
            const QDate d = QDate::fromString(value.toString().trimmed(), format);
            if (d.isValid())
                return d;
        }
        throw invalid("una fecha valida");
    }
    case ColumnInfo::Type::Timestamp:
        // A timestamp is accepted only as a QDateTime; text is refused.
        if (value.metaType() == QMetaType::fromType<QDateTime>())
            return value;
        throw invalid("una fecha y hora valida");
    default:
        return value;
    }
}

void Dataset::setValue(const QString& field, const QVariant& v)
{
    if (!isEditing())
        throw AppError(QString("%1 no esta en modo de edicion.").arg(name_));
    const int column = fieldIndex(field);
    // Calculated columns, which are stored after the table columns, cannot be set.
    if (column >= info_.columns.size())
        throw AppError(QString("El campo %1 no se puede modificar.").arg(field));
    const QVariant converted = convert(info_.columns[column], v);
    QVariant& slot = rows_[current_][column];
    // An equal value of the same type changes nothing: no validator, no signals and no handler
    // run.
    if (sameValue(slot, converted) && slot.metaType() == converted.metaType())
        return;
    // The validator sees the converted value before it is stored and rejects it by throwing, which
    // leaves the field unchanged.
    if (const auto check = validators_.constFind(info_.columns[column].name); check != validators_.cend())
        (*check)(*this, converted);
    slot = converted;
    emit rowChanged(current_);
    emit fieldChanged(info_.columns[column].name);
    const auto handler = changeHandlers_.constFind(info_.columns[column].name);
    if (handler != changeHandlers_.cend() && *handler)
        (*handler)(*this);
}

void Dataset::setEnteredValue(const QString& field, const QVariant& value)
{
    const int column = info_.indexOf(field);
    const bool blankText = value.metaType() == QMetaType::fromType<QString>() && value.toString().trimmed().isEmpty();
    // With blankEntryIsMissing set, blank typed text in a NOT NULL text column is stored as null,
    // so requireValues reports it instead of a blank being saved.
    if (blankEntryIsMissing && blankText && column >= 0 && info_.columns[column].notNull &&
        info_.columns[column].isText())
        return setValue(field, QVariant());
    setValue(field, value);
}

void Dataset::setFieldChangeHandler(const QString& field, std::function<void(Dataset&)> handler)
{
    changeHandlers_[info_.column(field).name] = std::move(handler);
}

void Dataset::setFieldValidator(const QString& field,
                                std::function<void(Dataset&, const QVariant& newValue)> validator)
{
    validators_[info_.column(field).name] = std::move(validator);
}

void Dataset::addComputedField(const QString& name, std::function<QVariant(const Dataset&, int row)> compute)
{
    computed_[name.toUpper()] = std::move(compute);
}

bool Dataset::isComputedField(const QString& field) const { return computed_.contains(field.toUpper()); }

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void Dataset::append()
{
    if (!isActive())
        throw AppError(QString("%1 no esta abierto.").arg(name_));
    if (isEditing())
        post();
    if (beforeInsert)
        beforeInsert(*this);
    // All rows are fetched first so the new row stays last; a later fetch would place rows after
    // it.
    fetchAll();
    Row row(info_.columns.size() + calculated_.size());
    for (int i = 0; i < info_.columns.size(); ++i)
        row[i] = info_.columns[i].defaultValue;
    // The link field is filled from the master, so the new row belongs to it.
    if (master_ && master_->isActive())
        row[info_.indexOf(detailField_)] = master_->value(masterField_);
    rows_.push_back(row);
    saved_.clear();
    current_ = recordCount() - 1;
    emit rowInserted(current_);
    setState(State::Insert);
    emit currentChanged(current_);
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // A failing onNewRecord removes the half-made row again before the error goes on.
        cancel();
        throw;
    }
    if (afterInsert)
        afterInsert(*this);
}

void Dataset::edit()
{
    if (isEditing())
        return;
    if (current_ < 0)
        throw AppError(QString("No hay registro para editar en %1.").arg(fieldCaption(name_)));
    if (beforeEdit)
        beforeEdit(*this);
    // This snapshot serves cancel, oldValue, the changed-column check in updateRow and the key
    // used in its WHERE.
    saved_ = rows_[current_];
    setState(State::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    if (state_ == State::Insert) {
        const int row = current_;
        rows_.removeAt(row);
        emit rowRemoved(row);
        // The next row takes the removed row's place, or else the last row does; removing the only
        // row leaves -1.
        current_ = qMin(row, recordCount() - 1);
    } else {
        rows_[current_] = saved_;
        emit rowChanged(current_);
    }
    setState(State::Browse);
    emit currentChanged(current_);
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::requireValues() const
{
    for (int i = 0; i < info_.columns.size(); ++i) {
        const ColumnInfo& c = info_.columns[i];
        // Only table columns are checked, and the first missing one throws.
        if (c.notNull && rows_[current_][i].isNull())
            throw FieldError(c.name, QString("Debe ingresar un valor en el campo %1.").arg(fieldCaption(c.name)));
    }
}

QVariant Dataset::bindable(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toShortString();
    return v;
}

QVariantList Dataset::keyValues(const Row& row) const
{
    QVariantList key;
    for (const QString& k : info_.primaryKey)
        key << row.value(info_.indexOf(k));
    return key;
}

void Dataset::insertRow()
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    const Row& row = rows_[current_];
    for (int i = 0; i < info_.columns.size(); ++i) {
        // Null columns are left out of the INSERT altogether.
        if (row[i].isNull())
            continue;
        columns << info_.columns[i].name;
        marks << (info_.columns[i].isNumeric() ? "CAST(? AS VARCHAR(40))" : "?");
        params << bindable(row[i]);
    }
    db_.exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(info_.table, columns.join(", "), marks.join(", ")),
             params);
}

void Dataset::updateRow()
{
    QStringList sets;
    QVariantList params;
    const Row& row = rows_[current_];
    for (int i = 0; i < info_.columns.size(); ++i) {
        // Only columns that differ from the snapshot are written; when none differ, no statement
        // runs.
        if (sameValue(row[i], saved_[i]))
            continue;
        sets << QString("%1 = %2").arg(info_.columns[i].name,
                                       info_.columns[i].isNumeric() ? "CAST(? AS VARCHAR(40))" : "?");
        params << bindable(row[i]);
    }
    if (sets.isEmpty())
        return;
    QStringList where;
    // The key comes from the snapshot, so a changed key column still finds the stored row by its
    // old value.
    for (const QString& k : info_.primaryKey) {
        where << k + " = ?";
        params << bindable(saved_[info_.indexOf(k)]);
    }
    db_.exec(QString("UPDATE %1 SET %2 WHERE %3").arg(info_.table, sets.join(", "), where.join(" AND ")), params);
}

void Dataset::reloadCurrentRow()
{
    // Only calculated columns need the stored row read back; if the row is not found, the local
    // copy stays.
    if (calculated_.isEmpty())
        return;
    QVariantList params;
    for (const QVariant& k : keyValues(rows_[current_]))
        params << bindable(k);
    QSqlQuery q = db_.exec(selectSql(true), params);
    if (Database::next(q))
        rows_[current_] = readRow(q);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    requireValues();
    const bool inserting = state_ == State::Insert;
    // Only a key clash on insert is retried, and only when onKeyConflict returns true; Database
    // caps the number of attempts.
    auto retry = [this, inserting](const DbError& e) {
        return inserting && e.kind() == DbError::Kind::UniqueViolation && onKeyConflict && onKeyConflict(*this, e);
    };
    // If the write throws, the dataset stays in its editing state with the row as it was typed.
    db_.inTransaction([&] { inserting ? insertRow() : updateRow(); }, retry);
    reloadCurrentRow();
    saved_.clear();
    setState(State::Browse);
    emit rowChanged(current_);
    if (afterPost)
        afterPost(*this);
    if (inserting)
        emit currentChanged(current_);
}

void Dataset::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (current_ < 0)
        throw AppError("No hay registro para eliminar.");
    // A pending edit is dropped first, so the DELETE uses the stored key values.
    if (state_ == State::Edit)
        cancel();
    if (beforeDelete)
        beforeDelete(*this);
    QStringList where;
    QVariantList params;
    for (const QString& k : info_.primaryKey) {
        where << k + " = ?";
        params << bindable(rows_[current_][info_.indexOf(k)]);
    }
    db_.inTransaction(
        [&] { db_.exec(QString("DELETE FROM %1 WHERE %2").arg(info_.table, where.join(" AND ")), params); });
    // The row leaves the cache only after the DELETE has committed.
    const int row = current_;
    rows_.removeAt(row);
    emit rowRemoved(row);
    current_ = qMin(row, recordCount() - 1);
    emit currentChanged(current_);
    if (afterDelete)
        afterDelete(*this);
}

void Dataset::masterScrolled()
{
    if (!isActive() || !master_)
        return;
    // Pending edits of the detail are dropped, not posted, when the master moves.
    if (isEditing())
        cancel();
    // If the first loaded row already carries the master's value, the rows are kept as they are.
    if (!rows_.isEmpty() && master_->isActive() && !master_->isEmpty() &&
        sameValue(rows_.first()[info_.indexOf(detailField_)], master_->value(masterField_)))
        return;
    // Marked Inactive so that open does not return early.
    state_ = State::Inactive;
    open();
}

/*
 * Adapts a Dataset to a Qt table model for grids. Each DatasetColumn ties a dataset field to a
 * caption, width, display format, alignment and optional choice list. Every cell is read through
 * Dataset::value, and a typed cell is written through setEnteredValue after its row is made
 * current and put into edit. The model keeps its own row count, changed only inside the begin/end
 * pairs it runs when the dataset signals a reset, insert or removal; followingDataset_ is raised
 * meanwhile so setCurrentRow ignores the cursor moves those cause. reportDatasetFailure and
 * errorField turn dataset errors into operator messages and the field to correct.
 */
#include "DatasetModel.h"

#include "Notifier.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QScopedValueRollback>

namespace {
// Key violations of the shared tables, worded for the operator with the field to correct.
struct ConstraintText {
    // Shown in place of the engine's text; empty when the constraint has no entry.
    QString message;
    QString field;  // the column to correct, when one is at fault
};

// An unknown constraint name gives an empty message and field, which callers read as having no
// specific text.
ConstraintText constraintText(const QString& constraint)
{
    static const QHash<QString, ConstraintText> texts = {
        {"UQ_CLIENTE_IDT",
         {"ERROR: Ya existe un cliente con esa Identificacion. Corrija el campo Identificacion.", "IDT"}},
        {"UQ_CLASIFICACIONCLIENTE_DESC",
         {"ERROR: Ya existe una clasificacion con esa Descripcion. Corrija el campo Descripcion.", "DESCRIPCION"}},
        {"UQ_AGRUPADOR_DESC",
         {"ERROR: Ya existe un agrupador con esa Descripcion. Corrija el campo Descripcion.", "DESCRIPCION"}},
        {"UQ_ARANCEL_DESC",
         {"ERROR: Ya existe un impuesto con esa Descripcion. Corrija el campo Descripcion.", "DESCRIPCION"}},
        {"FK_MOVIMIENTO_CLIENTE", {"ERROR: El cliente tiene movimientos registrados y no se puede eliminar.", {}}},
        {"FK_MOVIMIENTO_VENDEDOR", {"ERROR: El vendedor tiene movimientos registrados y no se puede eliminar.", {}}},
        {"FK_CLIENTE_CLASIFICACION",
         {"ERROR: La clasificacion esta asignada a clientes y no se puede eliminar ni cambiar.", {}}},
        {"FK_FORMAPAGO_PAGO", {"ERROR: El Agrupador Pago tiene formas de pago y no se puede eliminar.", {}}},
    };
    // QHash::value returns a default ConstraintText for a missing key, so nothing is inserted on a
    // miss.
    return texts.value(constraint);
}

// The same foreign keys broken the other way: the row being saved names one that does not exist.
ConstraintText missingReferenceText(const QString& constraint)
{
    // Entries with an empty field still give a message but leave no column for a form to focus.
    static const QHash<QString, ConstraintText> texts = {
        {"FK_MOVIMIENTO_CLIENTE", {"ERROR: El cliente del movimiento no existe en Clientes. Elija otro cliente.", {}}},
        {"FK_MOVIMIENTO_VENDEDOR",
         {"ERROR: El vendedor del movimiento no existe en Vendedores. Elija otro vendedor de la lista.",
          "IDVENDEDOR"}},
        {"FK_CLIENTE_CLASIFICACION",
         {"ERROR: El Clasificador elegido no existe. Elija uno de la lista.", "IDCLASIFICACIONCLIENTE"}},
        {"FK_FORMAPAGO_PAGO", {"ERROR: El Agrupador Pago elegido no existe. Elija uno de la lista.", "IDPAGO"}},
    };
    return texts.value(constraint);
}

// Any other kind of error, and a foreign-key error without that phrase in its detail, is looked up
// in the first table by constraint name.
ConstraintText constraintText(const DbError& error)
{
    // The engine says which way a foreign key broke: a delete and a save need different words.
    if (error.kind() == DbError::Kind::ForeignKeyViolation &&
        error.detail().contains("reference target does not exist", Qt::CaseInsensitive))
        return missingReferenceText(error.constraint());
    return constraintText(error.constraint());
}

// The parts of a display format that formatNumber honours; anything else in the format string is
// ignored.
struct NumberFormat {
    int decimals = 0;
    bool grouped = false;
    bool parenthesesForNegative = false;
};

// Reads the positive section and only the first character of the negative one.
// "#,##0.00;(#,##0.00)" gives decimals 2, grouped and parentheses; "0" gives no decimals, no
// grouping and a minus sign. Decimals count every character after the first point.
NumberFormat parseNumberFormat(const QString& format)
{
    // Splitting an empty format still yields one empty section, so first() always has something to
    // return.
    const QStringList sections = format.split(';');
    const QString positive = sections.first();
    NumberFormat f;
    const int point = positive.indexOf('.');
    f.decimals = point < 0 ? 0 : static_cast<int>(positive.size() - point - 1);
    f.grouped = positive.contains(',');
    f.parenthesesForNegative = sections.size() > 1 && sections[1].startsWith('(');
    return f;
}

QString formatNumber(long double value, const QString& format)
{
    const NumberFormat f = parseNumberFormat(format);
    const bool negative = value < 0;
    // The C locale fixes '.' as the decimal point and ',' as the group separator whatever the
    // system locale is.
    QLocale c = QLocale::c();
    if (!f.grouped)
        c.setNumberOptions(QLocale::OmitGroupSeparator);
    else
        c.setNumberOptions(QLocale::DefaultNumberOptions);
    // Money values are exact to four decimals; their text rounds half away from zero.
    const Money rounded = Money::fromLongDouble(negative ? -value : value);
    // The magnitude is rounded to the wanted decimals as text, then turned back into a number so
    // QLocale can add grouping. For example, -1234.5 with "#,##0.00;(#,##0.00)" gives "1,234.50"
    // here.
    const QString digits = c.toString(rounded.toString(f.decimals).toDouble(), 'f', f.decimals);
    // A negative that rounds to zero, such as -0.001 at two decimals, prints with no sign or
    // parentheses.
    if (!negative || rounded.toString(f.decimals).toDouble() == 0)
        return digits;
    // Continuing the example above, the result is "(1,234.50)".
    return f.parenthesesForNegative ? "(" + digits + ")" : "-" + digits;
}
}

// The other factories start from this one and set only what differs, so width and caption are
// handled in one place.
DatasetColumn DatasetColumn::text(const QString& field, const QString& caption, int width)
{
    DatasetColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    return c;
}

DatasetColumn DatasetColumn::number(const QString& field, const QString& caption, const QString& format, int width)
{
    DatasetColumn c = text(field, caption, width);
    c.format = format;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

DatasetColumn DatasetColumn::date(const QString& field, const QString& caption, int width)
{
    DatasetColumn c = text(field, caption, width);
    // The "dd" in this format is what makes formatDisplayValue treat the column as a date.
    c.format = "dd/MM/yyyy";
    c.alignment = Qt::AlignCenter;
    return c;
}

DatasetColumn DatasetColumn::lookup(const QString& field, const QString& caption,
                                    const QVector<QPair<QVariant, QString>>& choices, int width)
{
    DatasetColumn c = text(field, caption, width);
    c.choices = choices;
    return c;
}

// Null or invalid values show as blank. With no format, Money shows two decimals. A format
// containing "dd" formats dates; other formats format numbers.
QString formatDisplayValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (format.isEmpty()) {
        if (value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().toString(2);
        return value.toString();
    }
    if (format.contains("dd")) {
        if (value.metaType() == QMetaType::fromType<QDateTime>())
            return value.toDateTime().toString(format);
        return value.toDate().toString(format);
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return formatNumber(value.value<Money>().toLongDouble(), format);
    // A value that cannot become a number is shown as plain text even under a number format.
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? formatNumber(d, format) : value.toString();
}

// Returns false in every case so setData can return its result directly; an empty message marks a
// deliberate cancel and shows nothing.
bool reportDatasetFailure(const AppError& error)
{
    if (error.message().isEmpty())
        return false;  // a silent cancel
    QString text = error.message();
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        const QString specific = constraintText(*db).message;
        if (!specific.isEmpty())
            text = specific;
    }
    notifier().message(text, Notifier::Kind::Error);
    return false;
}

// A FieldError names its own field; a database error is mapped through its constraint. Anything
// else gives an empty name.
QString errorField(const AppError& error)
{
    if (const auto* field = dynamic_cast<const FieldError*>(&error))
        return field->field();
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return constraintText(*db).field;
    return {};
}

DatasetModel::DatasetModel(Dataset* dataset, QVector<DatasetColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), columns_(std::move(columns)), rows_(dataset->recordCount())
{
    // Messages name a field by the caption the operator sees, not by its column.
    for (const DatasetColumn& c : columns_)
        if (!c.caption.isEmpty() && !dataset->hasFieldCaption(c.field))
            dataset->setFieldCaption(c.field, c.caption);
    // Connections run in the order the dataset emits, and each reshape keeps rows_ in step with
    // recordCount.
    connect(dataset, &Dataset::rowsReset, this, &DatasetModel::reset);
    connect(dataset, &Dataset::rowInserted, this, [this](int row) {
        // QScopedValueRollback restores the previous flag on leaving the lambda, so nested signals
        // keep it raised.
        const QScopedValueRollback guard(followingDataset_, true);
        beginInsertRows({}, row, row);
        ++rows_;
        endInsertRows();
    });
    connect(dataset, &Dataset::rowRemoved, this, [this](int row) {
        const QScopedValueRollback guard(followingDataset_, true);
        beginRemoveRows({}, row, row);
        --rows_;
        endRemoveRows();
    });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // A rowChanged for a row the model has not yet counted is ignored rather than raising an
        // index out of range.
        if (row >= 0 && row < rows_)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Editing changes which cells may be typed into (tables that need an explicit "Editar").
    connect(dataset, &Dataset::stateChanged, this, [this] {
        if (rows_ > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    });
    connect(dataset, &Dataset::currentChanged, this, &DatasetModel::currentRowChanged);
}

void DatasetModel::reset()
{
    const QScopedValueRollback guard(followingDataset_, true);
    beginResetModel();
    // With no dataset the model reports zero rows.
    rows_ = dataset_ ? dataset_->recordCount() : 0;
    endResetModel();
}

// Case-insensitive; the first matching column wins and -1 means the field is not shown.
int DatasetModel::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A field without a column is ignored. Otherwise only that column is repainted, so the new choice
// texts replace the old ones.
void DatasetModel::setChoices(const QString& field, const QVector<QPair<QVariant, QString>>& choices)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    columns_[c].choices = choices;
    if (rows_ > 0)
        emit dataChanged(index(0, c), index(rows_ - 1, c));
}

void DatasetModel::setEditable(bool editable)
{
    editable_ = editable;
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Choice keys are compared as text, so an integer 3 matches a key "3". A null never matches, and
// an unmatched value shows as its raw text.
QVariant DatasetModel::displayValue(int row, const DatasetColumn& column) const
{
    const QVariant v = dataset_->value(row, column.field);
    if (!column.choices.isEmpty()) {
        for (const auto& [key, text] : column.choices)
            if (!v.isNull() && key.toString() == v.toString())
                return text;
        return v.isNull() ? QString() : v.toString();
    }
    return formatDisplayValue(v, column.format);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    // Both counts are checked because rows_ can lag the dataset while a reshape signal is still
    // being handled.
    if (!dataset_ || !index.isValid() || index.row() >= rows_ || index.row() >= dataset_->recordCount())
        return {};
    const DatasetColumn& column = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayValue(index.row(), column);
    case Qt::EditRole: {
        const QVariant v = dataset_->value(index.row(), column.field);
        // Money is edited as plain text with the column's decimals, so an editor for "#,##0.00"
        // sees "12.50" without grouping.
        if (v.metaType() == QMetaType::fromType<Money>())
            return v.value<Money>().toString(parseNumberFormat(column.format).decimals);
        return v;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const DatasetColumn& column = columns_[section];
    if (role == Qt::DisplayRole)
        return column.caption.isEmpty() && dataset_ ? dataset_->fieldCaption(column.field) : column.caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A missing dataset, a read-only model or a read-only column leaves the base flags, which
    // never include editable.
    if (!index.isValid() || !dataset_ || !editable_ || columns_[index.column()].readOnly)
        return f;
    const bool rowBeingEdited = dataset_->isEditing() && dataset_->currentIndex() == index.row();
    // With autoEdit any row can be typed into. Otherwise only the current row can, and only once
    // it is in Edit or Insert.
    if (dataset_->autoEdit || rowBeingEdited)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString field = columns_[index.column()].field;
    try {
        // Moving may post a pending edit on another row; a refusal throws or leaves the current
        // row where it was.
        dataset_->setCurrentIndex(index.row());
        // The row did not change, so the move was refused and the value is not stored.
        if (dataset_->currentIndex() != index.row())
            return false;
        if (!dataset_->isEditing())
            dataset_->edit();
        dataset_->setEnteredValue(field, value);
        return true;
    } catch (const AppError& e) {
        // Repaints the cell so the view drops the rejected text.
        emit dataChanged(index, index);  // the view shows the value the dataset kept
        return reportDatasetFailure(e);
    }
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && dataset_ && dataset_->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        dataset_->fetchMore();
}

// Errors are reported here rather than thrown, because views call this from their own selection
// handling.
void DatasetModel::setCurrentRow(int row)
{
    // A view moving its cursor because the dataset added or dropped a row is not the
    // operator choosing a row: the dataset is mid-step and must not be posted from here.
    if (!dataset_ || followingDataset_ || row == dataset_->currentIndex())
        return;
    try {
        dataset_->setCurrentIndex(row);
    } catch (const AppError& e) {
        reportDatasetFailure(e);
        // Tells the view which row the dataset kept, so its cursor returns there after a refused
        // move.
        emit currentRowChanged(dataset_->currentIndex());
    }
}

// Fetches every page first, so the total covers the whole table, not only the rows already loaded.
QVariant DatasetModel::columnSum(int column) const
{
    if (!dataset_ || column < 0 || column >= columns_.size())
        return {};
    dataset_->fetchAll();
    Money sum;
    bool numeric = false;
    for (int row = 0; row < dataset_->recordCount(); ++row) {
        const QVariant v = dataset_->value(row, columns_[column].field);
        if (v.isNull())
            continue;
        if (v.metaType() == QMetaType::fromType<Money>()) {
            sum += v.value<Money>();
            numeric = true;
            continue;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        // A text column is not summed even when its values parse, such as "12", so the total comes
        // out empty.
        if (!ok || v.metaType() == QMetaType::fromType<QString>())
            return {};
        sum += Money::fromLongDouble(d);
        numeric = true;
    }
    // An empty dataset gives a zero Money; a column holding only nulls gives an empty result.
    return numeric || dataset_->recordCount() == 0 ? QVariant::fromValue(sum) : QVariant();
}

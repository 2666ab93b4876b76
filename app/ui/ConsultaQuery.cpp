/*
 * Table model over the result of one SQL statement. The constructor runs the statement once,
 * describes each column from its field type and copies every row into allRows_; nothing is fetched
 * again. Per-column filter texts select rows, and applyFilters rebuilds visible_, the indices of
 * matching rows, inside a model reset; value, data and rowCount all read through visible_. Filters
 * are matched against the same formatted text that data shows, so what the operator types is
 * compared with what is on screen.
 */
#include "ConsultaQuery.h"

#include "DatasetModel.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace {
ConsultaColumn describe(const QSqlField& field)
{
    ConsultaColumn c;
    c.name = field.name();
    // Kind, width and alignments come from the field's Qt type; types not listed keep
    // ConsultaColumn's defaults.
    const int type = field.metaType().id();
    switch (type) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        c.kind = ConsultaColumn::Kind::Text;
        // Only text columns get a width here; dialogWidth adds these widths up.
        c.width = 130;
        break;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        c.kind = ConsultaColumn::Kind::Integer;
        c.alignment = c.headerAlignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Any floating-point value is shown with the money mask.
        c.kind = ConsultaColumn::Kind::Money;
        c.alignment = c.headerAlignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        c.kind = ConsultaColumn::Kind::Date;
        c.alignment = c.headerAlignment = Qt::AlignCenter;
        break;
    default:
        break;
    }
    return c;
}

// "%" and "_" are the operator's wildcards; everything else is taken literally.
QRegularExpression patternFor(const QString& text)
{
    // Example: "a%b_" becomes "a.*b." and, anchored, matches "AxxbZ" but not "AxxbZZ".
    QString rx;
    for (const QChar ch : text) {
        if (ch == '%')
            rx += ".*";
        else if (ch == '_')
            rx += '.';
        else
            rx += QRegularExpression::escape(QString(ch));
    }
    // Anchoring requires the whole text to match; DotMatchesEverything lets "%" cover line breaks
    // too.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption |
                                                                            QRegularExpression::DotMatchesEverythingOption);
}

QString displayText(const ConsultaColumn& column, const QVariant& v)
{
    // Null values show as empty text, which filterChoices then leaves out.
    if (v.isNull())
        return {};
    switch (column.kind) {
    case ConsultaColumn::Kind::Money:
        return formatDisplayValue(v, ConsultaQuery::kMoneyMask);
    case ConsultaColumn::Kind::Date:
        return formatDisplayValue(v, "dd/MM/yyyy");
    default:
        return v.toString();
    }
}
}

ConsultaQuery::ConsultaQuery(const Database& db, const QString& sql, const QVariantList& params, QObject* parent)
    : QAbstractTableModel(parent)
{
    try {
        QSqlQuery q = db.exec(sql, params);
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            columns_ << describe(record.field(i));
        while (Database::next(q)) {
            Row row(columns_.size());
            for (int i = 0; i < columns_.size(); ++i)
                row[i] = q.value(i);
            allRows_ << row;
        }
    } catch (const AppError& e) {
        // Any database error is rethrown with the query's own message prefixed, so no half-built
        // model is left.
        throw AppError("Error...!!!, No se pudo crear la Consulta: " + e.message());
    }
    // Sized once the columns are known; with every filter empty, applyFilters makes every row
    // visible.
    filters_.resize(columns_.size());
    applyFilters();
}

int ConsultaQuery::columnIndex(const QString& name) const
{
    // Case-insensitive, and the first match wins; -1 makes value() return an empty QVariant.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ConsultaQuery::recordCountText() const { return QString("No. Registros : %1").arg(visible_.size()); }

int ConsultaQuery::dialogWidth() const
{
    // 25 plus each column's width, never below kMinimumDialogWidth.
    int width = 25;
    for (const ConsultaColumn& c : columns_)
        width += c.width;
    return std::max(width, kMinimumDialogWidth);
}

void ConsultaQuery::setFilter(int column, const QString& text)
{
    // Out-of-range columns and unchanged text return early, so views are not reset for nothing.
    if (column < 0 || column >= filters_.size() || filters_[column] == text)
        return;
    filters_[column] = text;
    applyFilters();
}

bool ConsultaQuery::passes(const Row& row) const
{
    // A row must pass every non-empty filter.
    for (int c = 0; c < filters_.size(); ++c) {
        const QString& f = filters_[c];
        if (f.isEmpty())
            continue;
        const QString shown = displayText(columns_[c], row[c]);
        const bool pattern = f.contains('%') || f.contains('_');
        // Without a wildcard the filter is a case-insensitive substring, so "ab" matches "XABY";
        // with one, the whole text must fit the pattern, so "ab%" needs text that starts with
        // "ab".
        const bool ok = pattern ? patternFor(f).match(shown).hasMatch() : shown.contains(f, Qt::CaseInsensitive);
        if (!ok)
            return false;
    }
    return true;
}

void ConsultaQuery::applyFilters()
{
    beginResetModel();
    visible_.clear();
    // visible_ keeps the order of allRows_.
    for (int i = 0; i < allRows_.size(); ++i)
        if (passes(allRows_[i]))
            visible_ << i;
    endResetModel();
}

QStringList ConsultaQuery::filterChoices(int column) const
{
    QStringList choices;
    if (column < 0 || column >= columns_.size())
        return choices;
    // Choices come from all rows, not just the visible ones: distinct, non-empty, in first-seen
    // order, stopping at kMaxFilterChoices.
    for (const Row& row : allRows_) {
        const QString text = displayText(columns_[column], row[column]);
        if (text.isEmpty() || choices.contains(text))
            continue;
        choices << text;
        if (choices.size() == kMaxFilterChoices)
            break;
    }
    return choices;
}

QVariant ConsultaQuery::value(int row, int column) const
{
    if (row < 0 || row >= visible_.size() || column < 0 || column >= columns_.size())
        return {};
    // A view row is mapped to its stored row through visible_.
    return allRows_[visible_[row]][column];
}

QVariant ConsultaQuery::value(int row, const QString& name) const { return value(row, columnIndex(name)); }

int ConsultaQuery::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

int ConsultaQuery::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ConsultaQuery::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ConsultaColumn& column = columns_[index.column()];
    if (role == Qt::DisplayRole)
        return displayText(column, value(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment);
    return {};
}

QVariant ConsultaQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].name;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[section].headerAlignment);
    return {};
}

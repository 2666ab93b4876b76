/*
 * Adapts a DataGrid to GridExportSource. The constructor fetches every dataset row and records the
 * header's unhidden logical columns in their on-screen order. Every other method maps an export
 * column number to one of those logical columns. Rows are read from the view's model, the
 * filtering proxy, so only rows the filter row lets through are exported, and the column type is
 * taken from the column's display format.
 */
#include "DataGridExport.h"

#include "DataGrid.h"

#include <QHeaderView>
#include <QTableView>

DataGridExport::DataGridExport(DataGrid& grid, QString title) : grid_(grid), title_(std::move(title))
{
    // Fetching first means rowCount counts every row of the table, not only those loaded so far.
    grid.dataset()->fetchAll();
    const QHeaderView* header = grid.view()->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            shown_ << header->logicalIndex(visual);
}

ReportColumnType DataGridExport::typeOf(int logical) const
{
    const DatasetColumn& c = grid_.model()->column(logical);
    // A format containing "dd" is a date, an empty format or a column with choices is text, and
    // any other format is a number; for example, "dd/MM/yyyy" gives Date and "#,##0.00" gives
    // Number.
    if (c.format.contains("dd"))
        return ReportColumnType::Date;
    return c.format.isEmpty() || !c.choices.isEmpty() ? ReportColumnType::Text : ReportColumnType::Number;
}

QVector<ExportColumn> DataGridExport::columns() const
{
    QVector<ExportColumn> out;
    for (int logical : shown_) {
        const QVariant caption = grid_.model()->headerData(logical, Qt::Horizontal);
        out.append({caption.toString(), typeOf(logical), grid_.model()->column(logical).format,
                    grid_.view()->columnWidth(logical)});
    }
    return out;
}

int DataGridExport::rowCount() const { return grid_.view()->model()->rowCount(); }

ExportValue DataGridExport::value(int row, int column) const
{
    const int logical = shown_[column];
    const QModelIndex index = grid_.view()->model()->index(row, logical);
    const QVariant raw = index.data(Qt::EditRole);
    // The null flag covers null and invalid values; the display text is always taken from the
    // display role.
    ExportValue v{typeOf(logical), raw.isNull() || !raw.isValid(), index.data(Qt::DisplayRole).toString(), 0, {}};
    if (v.null)
        return v;
    if (v.type == ReportColumnType::Number)
        v.number = raw.metaType() == QMetaType::fromType<Money>() ? raw.value<Money>().toDouble() : raw.toDouble();
    else if (v.type == ReportColumnType::Date)
        v.date = raw.toDate();
    return v;
}

std::optional<ExportValue> DataGridExport::footer(int column) const
{
    const int logical = shown_[column];
    const QVariant sum = grid_.footerValue(logical);
    // A column without a footer item gives no footer cell.
    if (!sum.isValid())
        return std::nullopt;
    const QString format = grid_.model()->column(logical).format;
    const double number = sum.metaType() == QMetaType::fromType<Money>() ? sum.value<Money>().toDouble() : sum.toDouble();
    // Formatted the same way as the grid's footer labels, with "#,##0.00" as the default.
    return ExportValue{ReportColumnType::Number, false, formatDisplayValue(sum, format.isEmpty() ? "#,##0.00" : format),
                       number, {}};
}

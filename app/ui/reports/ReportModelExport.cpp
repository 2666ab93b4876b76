/*
 * Adapts a GroupedReportModel to GridExportSource: the entries taken once at construction give the
 * rows and their order, and each export column maps through shownColumns to a model column. Values
 * are read from the table itself, with numbers carried both as a double and as formatted text.
 */
#include "ReportModelExport.h"

ReportModelExport::ReportModelExport(const GroupedReportModel& model, QVector<int> shownColumns, QString title)
    : model_(model), shown_(std::move(shownColumns)), title_(std::move(title)), entries_(model.entries())
{
}

QVector<ExportColumn> ReportModelExport::columns() const
{
    QVector<ExportColumn> out;
    for (int i = 0; i < shown_.size(); ++i) {
        const ReportColumn& rc = model_.reportColumns()[shown_[i]];
        // A column without a screen width at position i falls back to its own width hint.
        out.append({rc.caption, rc.type, rc.format, widths_.value(i, rc.width)});
    }
    return out;
}

ExportValue ReportModelExport::number(ScaledSum units, const ReportColumn& column) const
{
    ExportValue v;
    v.type = ReportColumnType::Number;
    v.null = false;
    // The double and the text come from the same scaled integer, so both show the same value.
    v.number = scaledToDouble(units, column.scale);
    v.text = formatScaled(units, column.scale, column.format);
    return v;
}

ExportValue ReportModelExport::value(int row, int column) const
{
    const int c = shown_[column];
    const int r = entries_[row].tableRow;
    const ReportTable& t = model_.table();
    const ReportColumn& rc = t.column(c);
    // Heading rows (table row -1) and null cells give a null value with empty text.
    if (r < 0 || t.isNull(r, c))
        return {rc.type, true, {}, 0, {}};
    switch (rc.type) {
    case ReportColumnType::Number: return number(t.cell(r, c), rc);
    case ReportColumnType::Date: return {rc.type, false, t.display(r, c), 0, t.date(r, c)};
    case ReportColumnType::Text: break;
    }
    return {rc.type, false, t.text(r, c), 0, {}};
}

std::optional<ExportValue> ReportModelExport::footer(int column) const
{
    const ReportColumn& rc = model_.reportColumns()[shown_[column]];
    if (!rc.footerSum)
        return std::nullopt;
    // The sum runs over the rows the model's filters let through, not the whole table.
    return number(model_.footerSum(shown_[column]), rc);
}

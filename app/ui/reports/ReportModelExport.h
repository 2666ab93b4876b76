#pragma once
// A grouped report grid as an export source.
#include "GridExport.h"
#include "GroupedReportModel.h"

class ReportModelExport : public GridExportSource {
public:
    // `shownColumns` are the model's columns on screen, in their order there.
    ReportModelExport(const GroupedReportModel& model, QVector<int> shownColumns, QString title);

    // The widths on screen of the shown columns, in pixels.
    void setWidths(QVector<int> widths) { widths_ = std::move(widths); }

    QString title() const override { return title_; }
    QVector<ExportColumn> columns() const override;
    int groupDepth() const override { return static_cast<int>(model_.groupColumns().size()); }
    int rowCount() const override { return static_cast<int>(entries_.size()); }
    int groupLevel(int row) const override { return entries_[row].level; }
    QString groupText(int row) const override { return model_.groupText(entries_[row].node); }
    ExportValue value(int row, int column) const override;
    std::optional<ExportValue> footer(int column) const override;

private:
    ExportValue number(ScaledSum units, const ReportColumn& column) const;

    const GroupedReportModel& model_;
    QVector<int> shown_;
    QVector<int> widths_;
    QString title_;
    std::vector<GroupedReportModel::Entry> entries_;
};

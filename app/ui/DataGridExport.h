#pragma once
// A master data grid as an export source: the rows its filter row lets through, its
// shown columns in their order on screen, its footer sums.
#include "GridExport.h"

class DataGrid;

class DataGridExport : public GridExportSource {
public:
    // Reads every row of the grid's table first.
    DataGridExport(DataGrid& grid, QString title);

    QString title() const override { return title_; }
    QVector<ExportColumn> columns() const override;
    int rowCount() const override;
    int groupLevel(int) const override { return -1; }
    QString groupText(int) const override { return {}; }
    ExportValue value(int row, int column) const override;
    std::optional<ExportValue> footer(int column) const override;

private:
    ReportColumnType typeOf(int logical) const;

    DataGrid& grid_;
    QString title_;
    QVector<int> shown_;
};

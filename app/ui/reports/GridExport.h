#pragma once
// What the exports and the print preview read of a grid: its shown columns in the order
// on screen, its rows in display order (group headings included, collapsed or not), the
// cells as shown and as values, and the footer.
#include "ReportColumn.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

struct ExportColumn {
    QString caption;
    ReportColumnType type = ReportColumnType::Text;
    QString format;  // the grid's display format
    int width = 0;   // on screen, in pixels
};

struct ExportValue {
    ReportColumnType type = ReportColumnType::Text;
    bool null = true;
    QString text;       // as the grid shows it
    double number = 0;  // Number: the value
    QDate date;         // Date: the value
};

class GridExportSource {
public:
    virtual ~GridExportSource() = default;
    // The grid's title: its tab's caption, or the window's.
    virtual QString title() const = 0;
    virtual QVector<ExportColumn> columns() const = 0;
    // Levels of grouping (0 for a flat grid).
    virtual int groupDepth() const { return 0; }
    virtual int rowCount() const = 0;
    // -1 for a data row; the level of a group heading otherwise.
    virtual int groupLevel(int row) const = 0;
    virtual QString groupText(int row) const = 0;
    virtual ExportValue value(int row, int column) const = 0;
    // The footer cell of a column; nothing for a column without one.
    virtual std::optional<ExportValue> footer(int column) const = 0;
    bool hasFooter() const;
};

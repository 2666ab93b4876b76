#pragma once
// The rows of a report, kept by column: every cell is one 64-bit integer (a number in
// units of its column's scale, a date as a day number, a text as an index into the
// column's distinct texts), so half a million rows take tens of megabytes, not hundreds.
#include "CellColumn.h"
#include "ReportColumn.h"
#include "ScaledNumber.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <limits>
#include <vector>

class ReportTable {
public:
    static constexpr qint64 kNull = std::numeric_limits<qint64>::min();

    explicit ReportTable(ReportColumns columns = {});

    const ReportColumns& columns() const { return columns_; }
    const ReportColumn& column(int c) const { return columns_.at(c); }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // -1 when no column has that field.
    int columnOf(const QString& field) const;
    int rowCount() const { return rows_; }

    void reserve(int rows);
    // Appends a row of null cells and returns its number.
    int appendRow();
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, qint64 units);
    void setDate(int row, int column, const QDate& date);
    // Sets the raw cell (see cell()); a text index must be one of this table's.
    void setCell(int row, int column, qint64 cell) { cells_[column][row] = cell; }
    // Fills a column of a table being made with the cells of `rows` of another table's
    // column, its texts shared; every column is filled so, with as many rows.
    void gather(int column, const ReportTable& from, int fromColumn, const std::vector<int>& rows);
    // Takes the distinct texts of another table's column (shared, not copied), so that
    // cells copied from that column mean the same texts here.
    void shareTexts(int column, const ReportTable& from, int fromColumn);

    bool isNull(int row, int column) const { return cells_[column][row] == kNull; }
    // The raw cell: units, day number or text index.
    qint64 cell(int row, int column) const { return cells_[column][row]; }
    const QString& text(int row, int column) const;
    QDate date(int row, int column) const;
    // The distinct texts of a text column, indexed by cell().
    const QVector<QString>& textValues(int column) const { return texts_[column]; }
    // The cell as the grid shows it (the column's format); empty for null.
    QString display(int row, int column) const;
    // Puts the rows in the order given: `order[i]` is the row that becomes row i.
    void reorder(const std::vector<int>& order);
    // Each cell's place among the column's values, for sorting: texts in character order,
    // numbers and dates by value, null first.
    std::vector<qint64> sortKeys(int column) const;

    // The sum of a number column over `rows` (null cells count nothing).
    template <class Rows>
    ScaledSum sum(int column, const Rows& rows) const
    {
        ScaledSum total = 0;
        const CellColumn& cells = cells_[column];
        for (int r : rows)
            if (cells[r] != kNull)
                total += cells[r];
        return total;
    }

private:
    ReportColumns columns_;
    int rows_ = 0;
    std::vector<CellColumn> cells_;
    std::vector<QVector<QString>> texts_;
    std::vector<QHash<QString, qint64>> textIndex_;
};

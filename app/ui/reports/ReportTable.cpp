/*
 * Implements a column store where each column is a vector of 64-bit cells, and text columns also
 * keep their distinct texts plus a hash from text to index. appendRow adds a null cell to every
 * column, the setters write single cells, and gather and reorder rebuild whole columns from lists
 * of rows. sortKeys turns text indexes into ranks, so rows can be ordered by comparing integers
 * alone.
 */
#include "ReportTable.h"

#include <algorithm>
#include <numeric>

ReportTable::ReportTable(ReportColumns columns)
    : columns_(std::move(columns)), cells_(columns_.size()), texts_(columns_.size()), textIndex_(columns_.size())
{
}

int ReportTable::columnOf(const QString& field) const
{
    // Matches without regard to case; if two columns share a field, the first wins.
    for (int c = 0; c < columnCount(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ReportTable::reserve(int rows)
{
    for (CellColumn& column : cells_)
        column.reserve(rows);
}

int ReportTable::appendRow()
{
    for (CellColumn& column : cells_)
        column.push_back(kNull);
    return rows_++;
}

void ReportTable::setText(int row, int column, const QString& text)
{
    // One look-up finds the text or makes its place (a new text is the column's last).
    QHash<QString, qint64>& index = textIndex_[column];
    const qsizetype known = index.size();
    qint64& cell = index[text];
    // index[text] inserts a 0 for an unseen text, so a growing size marks a new one; it then gets
    // the next position, e.g. the third distinct text gets index 2.
    if (index.size() != known) {
        cell = texts_[column].size();
        texts_[column].append(text);
    }
    cells_[column][row] = cell;
}

void ReportTable::gather(int column, const ReportTable& from, int fromColumn, const std::vector<int>& rows)
{
    // Number and date cells carry their value, so only text columns need the source's texts to
    // keep their meaning.
    if (columns_[column].type == ReportColumnType::Text)
        shareTexts(column, from, fromColumn);
    const CellColumn& source = from.cells_[fromColumn];
    CellColumn cells;
    cells.reserve(static_cast<qsizetype>(rows.size()));
    for (int row : rows)
        cells.push_back(source[row]);
    cells_[column].swap(cells);
    // The row count comes from the last gather, so every column must be gathered with a row list
    // of the same length.
    rows_ = static_cast<int>(rows.size());
}

void ReportTable::shareTexts(int column, const ReportTable& from, int fromColumn)
{
    // Qt containers are implicitly shared, so this assignment shares storage until either table
    // writes to it.
    texts_[column] = from.texts_[fromColumn];
    textIndex_[column] = from.textIndex_[fromColumn];
}

void ReportTable::setNumber(int row, int column, qint64 units) { cells_[column][row] = units; }

void ReportTable::setDate(int row, int column, const QDate& date)
{
    cells_[column][row] = date.isValid() ? date.toJulianDay() : kNull;
}

const QString& ReportTable::text(int row, int column) const
{
    // A static empty string lets a null cell still return a reference.
    static const QString empty;
    const qint64 cell = cells_[column][row];
    return cell == kNull ? empty : texts_[column][cell];
}

QDate ReportTable::date(int row, int column) const
{
    const qint64 cell = cells_[column][row];
    return cell == kNull ? QDate() : QDate::fromJulianDay(cell);
}

QString ReportTable::display(int row, int column) const
{
    const qint64 cell = cells_[column][row];
    if (cell == kNull)
        return {};
    const ReportColumn& c = columns_[column];
    switch (c.type) {
    case ReportColumnType::Text: return texts_[column][cell];
    case ReportColumnType::Date: return QDate::fromJulianDay(cell).toString(c.format);
    case ReportColumnType::Number: return formatScaled(cell, c.scale, c.format);
    }
    return {};
}

void ReportTable::reorder(const std::vector<int>& order)
{
    // An ascending permutation is the identity.
    if (std::is_sorted(order.begin(), order.end()))
        return;  // rows mostly arrive in their order already: nothing to move
    // Text indexes stay valid when rows move, so only the cells are permuted.
    for (CellColumn& column : cells_) {
        CellColumn sorted;
        sorted.reserve(rows_);
        for (int row : order)
            sorted.push_back(column[row]);
        column.swap(sorted);
    }
}

std::vector<qint64> ReportTable::sortKeys(int column) const
{
    const CellColumn& cells = cells_[column];
    // kNull is the smallest qint64, so nulls sort before every value.
    if (columns_[column].type != ReportColumnType::Text)
        return {cells.begin(), cells.end()};
    const QVector<QString>& values = texts_[column];
    std::vector<int> byText(values.size());
    std::iota(byText.begin(), byText.end(), 0);
    // Example: texts ["b","a"] sort to byText [1,0], so rank[1]=0 and rank[0]=1, and a cell
    // holding 0 ("b") gets key 1.
    std::sort(byText.begin(), byText.end(), [&](int a, int b) { return values[a] < values[b]; });
    std::vector<qint64> rank(values.size());
    for (size_t i = 0; i < byText.size(); ++i)
        rank[byText[i]] = static_cast<qint64>(i);
    std::vector<qint64> keys(cells.size());
    for (qsizetype r = 0; r < cells.size(); ++r)
        keys[r] = cells[r] == kNull ? kNull : rank[cells[r]];
    return keys;
}

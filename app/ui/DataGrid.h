#pragma once
// A grid over a dataset: the filter row, cells edited through the dataset, the current
// row kept in step with the dataset, look-up columns edited with a list, and a footer
// with the sums of chosen columns.
#include "DatasetModel.h"

#include <QWidget>

class FilterRow;
class QKeyEvent;
class QLabel;
class QSortFilterProxyModel;
class QTableView;

class DataGrid : public QWidget {
    Q_OBJECT
public:
    DataGrid(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt,
             QWidget* parent = nullptr);

    Dataset* dataset() const { return model_->dataset(); }
    DatasetModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    FilterRow* filterRow() const { return filterRow_; }
    // Rows the filter row lets through.
    int visibleRows() const;

    // A footer cell under `column` with the column's sum.
    void addFooterSum(const QString& field);
    // The footer value of a column: null when it has no footer item, 0 for an empty sum.
    QVariant footerValue(int column) const;
    // Stores a cell the operator is still typing in; false when its value was refused.
    bool commitPendingEdit();
    void setEmptyText(const QString& text);
    // Puts the cursor on a cell of the dataset's rows.
    void focusCell(int row, int column);
    // The filter cell under the current column gets the cursor.
    void focusFilterRow();

protected:
    // Down on the last row appends a row, as the grids of these windows allow.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+Tab and Ctrl+Shift+Tab: stores the cell being typed and leaves the grid for the next
    // (previous) part of its window, or for the next child window when there is none.
    void leaveGrid(bool forward);
    // The next (or previous) widget of the window outside this grid that Tab would reach; the
    // rows, not the filter row, of another grid. False when the window has no other.
    bool focusNeighbour(bool forward);
    // Ctrl+F, and Up on the first row, take the cursor from the rows to the filter row.
    bool handleLeavingKey(const QKeyEvent& key);
    bool handleFilterKey(const QKeyEvent& key);
    void focusRows(Qt::FocusReason reason);
    void followDataset(int row);
    void updateFooter();

    DatasetModel* model_;
    QSortFilterProxyModel* proxy_;
    QTableView* view_;
    FilterRow* filterRow_;
    QWidget* footer_ = nullptr;
    QVector<int> footerColumns_;
    QVector<QLabel*> footerLabels_;
    QLabel* empty_ = nullptr;
};

// The footer sum of a grid's column (null when the column has no footer item).
QVariant SumaPieGrilla(const DataGrid& grid, int column);

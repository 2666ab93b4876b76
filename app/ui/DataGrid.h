#pragma once
// A grid over a dataset: the filter row, cells edited through the dataset, the current
// row kept in step with the dataset, look-up columns edited with a list, and a footer
// with the sums of chosen columns.
#include "DatasetModel.h"

#include <QWidget>

class FilterRow;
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

protected:
    // Down on the last row appends a row, as the grids of these windows allow.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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

#pragma once
// The lines and payments grids of the transaction window, for typing at a till:
// Tab and Shift+Tab go from cell to cell and leave the grid past its last or before its
// first cell, Ctrl+Tab and Ctrl+Shift+Tab leave it at once, Enter goes to the next cell
// that needs typing (the window says which) and past the row's end asks for the next row.
// A cell being typed is stored before the cursor moves, so the rules see the typed value.
#include <QTableView>
#include <functional>

class DatasetModel;
class GridDelegate;

class CaptureGrid : public QTableView {
    Q_OBJECT
public:
    explicit CaptureGrid(DatasetModel* model, QWidget* parent = nullptr);

    DatasetModel* datasetModel() const { return model_; }
    GridDelegate* delegate() const { return delegate_; }
    // Where Enter goes from a column of the current row: a column, kRowComplete or kLeaveGrid.
    static constexpr int kRowComplete = -1;
    static constexpr int kLeaveGrid = -2;
    std::function<int(int column)> enterTarget;
    // Stores the cell being typed, if any; false when its value was refused.
    bool commitOpenEditor();
    // Drops what is being typed in a cell (a look-up is about to fill it).
    void discardOpenEditor();
    // The first and last columns the operator can type into.
    int firstTypedColumn() const;
    int lastTypedColumn() const;
    // Puts the cursor on a column of the dataset's current row.
    void goToColumn(int column);

signals:
    // Enter past the last cell to type of the row.
    void rowFinished();
    // Escape outside a cell editor; `handled` is set when it cancelled something.
    void escapePressed(bool& handled);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CaptureDelegate;
    // A navigation key, from the grid or from a cell editor; true when it was taken.
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    bool typedColumn(int column) const;
    void moveCell(bool forward);
    void leave(bool forward);

    DatasetModel* model_;
    GridDelegate* delegate_;
};

/*
 * A table view for typing rows at a till, whose key handling replaces the view's own cursor moves.
 * Keys pressed in the grid reach keyPressEvent, and keys pressed inside a cell editor are caught
 * by CaptureDelegate's event filter; both go to navigate. navigate steps over typed columns,
 * leaves the grid through focus traversal, jumps to the column enterTarget names, or emits
 * rowFinished. Before any move the open editor is committed through the delegate, so the model's
 * rules judge the typed value, and a refused value keeps the cursor where it is. Each change of
 * the view's current row is passed on to the model.
 */
#include "CaptureGrid.h"

#include "DatasetModel.h"
#include "GridDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>

// The cell editors hand Tab, Shift+Tab and Enter to the grid once their value is stored,
// so the grid, not the editor, decides where the cursor goes (and never wraps around).
class CaptureDelegate : public GridDelegate {
public:
    CaptureDelegate(DatasetModel* model, CaptureGrid* grid) : GridDelegate(model, grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        // Only key presses on a widget are examined, and the four movement keys are always
        // consumed here, so the editor itself never acts on them.
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            static const QList<int> moves = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter};
            if (moves.contains(key->key())) {
                // The cursor moves only when the model accepted the typed value; on refusal the
                // key is still eaten and the cursor stays on the same cell.
                if (grid_->commitOpenEditor())
                    grid_->navigate(key->key(), key->modifiers());
                return true;
            }
        }
        return GridDelegate::eventFilter(object, event);
    }

private:
    CaptureGrid* grid_;
};

CaptureGrid::CaptureGrid(DatasetModel* model, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new CaptureDelegate(model, this))
{
    setModel(model);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    // Sorting and section moves stay off because moveCell and goToColumn step by model row and
    // column, so the shown order must match the model's; a column width of zero or less keeps the
    // view's default.
    setSortingEnabled(false);
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setDefaultSectionSize(24);
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->column(c).width > 0)
            setColumnWidth(c, model->column(c).width);

    // The dataset follows the grid's cursor, and goToColumn later reads that row back through the
    // dataset's currentIndex.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, model,
            [model](const QModelIndex& current) { model->setCurrentRow(current.row()); });
}

// With no open or visible editor the commit counts as accepted. Otherwise lastCommitAccepted is
// set true, commitData makes the view write the editor's value into the model, and whatever that
// write left in the flag is returned after the editor closes and focus returns to the grid.
bool CaptureGrid::commitOpenEditor()
{
    QWidget* editor = delegate_->openEditor;
    if (!editor || !editor->isVisible())
        return true;
    delegate_->lastCommitAccepted = true;
    emit delegate_->commitData(editor);
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus(Qt::OtherFocusReason);
    return delegate_->lastCommitAccepted;
}

// Out-of-range indices such as -1 or columnCount give false, so moveCell can test a column it has
// just stepped onto.
bool CaptureGrid::typedColumn(int column) const
{
    return column >= 0 && column < model_->columnCount() && !isColumnHidden(column) && !model_->column(column).readOnly;
}

// Falls back to column 0 when no column can be typed, so the result is never negative.
int CaptureGrid::firstTypedColumn() const
{
    for (int c = 0; c < model_->columnCount(); ++c)
        if (typedColumn(c))
            return c;
    return 0;
}

int CaptureGrid::lastTypedColumn() const
{
    for (int c = model_->columnCount() - 1; c >= 0; --c)
        if (typedColumn(c))
            return c;
    return 0;
}

// Uses the dataset's current row, not the view's, so it works even when the view has no valid
// current index; with no current record (index below zero) nothing moves.
void CaptureGrid::goToColumn(int column)
{
    const int row = model_->dataset()->currentIndex();
    if (row >= 0)
        setCurrentIndex(model_->index(row, column));
}

void CaptureGrid::leave(bool forward)
{
    // QWidget's version is called instead of QTableView's, so focus goes to the next or previous
    // widget of the window rather than to the next cell.
    QWidget::focusNextPrevChild(forward);
}

// Steps one column at a time, wrapping from the last column to the first column of the next row
// (or back), and skips columns that take no typing. Example: with 6 columns where 0 and 5 are
// read-only, Tab from (2,4) tries (2,5), then (3,0), and lands on (3,1). Stepping above row 0 or
// past the last row leaves the grid instead.
void CaptureGrid::moveCell(bool forward)
{
    const QModelIndex at = currentIndex();
    const int rows = model_->rowCount();
    if (!at.isValid() || rows == 0)
        return leave(forward);
    int row = at.row();
    int column = at.column();
    do {
        column += forward ? 1 : -1;
        if (column >= model_->columnCount()) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = model_->columnCount() - 1;
            --row;
        }
        if (row < 0 || row >= rows)
            return leave(forward);
    } while (!typedColumn(column));
    setCurrentIndex(model_->index(row, column));
}

// Ctrl with Tab or Shift+Tab leaves the grid at once. For Enter without a current cell, the first
// typed column is the start. enterTarget picks the target when it is set; otherwise the target is
// the next column up to the last typed one, then kRowComplete. Example: last typed column 5,
// cursor on 3 gives 4, and on 5 gives -1, so rowFinished is emitted. Other keys return false so
// the caller passes them on.
bool CaptureGrid::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Tab:
        control ? leave(true) : moveCell(true);
        return true;
    case Qt::Key_Backtab:
        control ? leave(false) : moveCell(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int column = currentIndex().isValid() ? currentIndex().column() : firstTypedColumn();
        const int target = enterTarget ? enterTarget(column) : (column < lastTypedColumn() ? column + 1 : kRowComplete);
        if (target >= 0)
            goToColumn(target);
        else if (target == kLeaveGrid)
            leave(true);
        else
            emit rowFinished();
        return true;
    }
    default:
        return false;
    }
}

void CaptureGrid::keyPressEvent(QKeyEvent* event)
{
    // While an editor is open its keys go through the delegate's filter, so navigation here runs
    // only outside editing.
    if (state() != QAbstractItemView::EditingState && navigate(event->key(), event->modifiers()))
        return;
    if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        // The flag is read right after emit, so only slots that run during the emit (same-thread
        // connections) can set it.
        bool handled = false;
        emit escapePressed(handled);
        if (handled)
            return;
        event->ignore();  // nothing to cancel here: the window decides
        return;
    }
    QTableView::keyPressEvent(event);
}

void CaptureGrid::discardOpenEditor()
{
    // Closes a visible editor with RevertModelCache and no commitData, so what was typed never
    // reaches the model; focus goes back to the grid so later keys reach keyPressEvent.
    if (QWidget* editor = delegate_->openEditor; editor && editor->isVisible()) {
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        setFocus(Qt::OtherFocusReason);
    }
}

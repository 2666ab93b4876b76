/*
 * Builds a table view over a dataset model through a filtering proxy, with a filter row of line
 * edits above it and an optional footer of column sums below it. The view's current row is pushed
 * to the dataset, and the dataset's current-row signal moves the view back, so the two stay in
 * step in both directions. Key presses on the view and on the filter cells pass through
 * eventFilter, which moves the cursor between the filter row and the rows and appends a row on
 * Down at the end. Ctrl+Tab shortcuts first store any open cell editor through commitPendingEdit,
 * then move the cursor out of the grid. Footer labels are recomputed whenever the model reports
 * changed, inserted, removed or reset rows.
 */
#include "DataGrid.h"

#include "GridDelegate.h"

#include "FilterRow.h"
#include "NavigatorCommands.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Case-insensitive "contains" on the shown text of every filtered column.
class FilterProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Replaces the text for one column and re-runs filtering. An empty text switches that column's
    // filter off, because filterAcceptsRow skips empty entries.
    void setColumnFilter(int column, const QString& text)
    {
        filters_[column] = text;
        invalidateFilter();
    }

protected:
    // A row passes only if every non-empty column filter is contained, ignoring case, in that
    // column's display text. For example, filter "ana" on column 1 keeps "Mariana" and drops
    // "Pedro". With no filters every row passes.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
            if (it.value().isEmpty())
                continue;
            const QString shown = sourceModel()->index(row, it.key(), parent).data().toString();
            if (!shown.contains(it.value(), Qt::CaseInsensitive))
                return false;
        }
        return true;
    }

private:
    // Column index to filter text; columns never filtered have no entry.
    QHash<int, QString> filters_;
};

// Tab can land on the widget only when its focus policy includes Tab focus and it is currently
// visible and enabled.
bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

// The child window (or the top-level window) that holds a widget.
QWidget* enclosingWindow(QWidget* w)
{
    // Climbs parents until the widget is a window, has no parent, or its parent is a
    // QMdiSubWindow. Inside a child window the result is therefore the sub-window's content
    // widget, not the sub-window itself.
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// Nearest DataGrid among w and its ancestors, or null when there is none.
DataGrid* gridHolding(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<DataGrid*>(w))
            return grid;
    return nullptr;
}
}

DataGrid::DataGrid(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt,
                   QWidget* parent)
    : QWidget(parent), model_(new DatasetModel(dataset, columns, this))
{
    // View indexes are proxy indexes from here on; they must be mapped with mapToSource or
    // mapFromSource before they are used as dataset rows.
    auto* proxy = new FilterProxy(this);
    proxy->setSourceModel(model_);
    proxy_ = proxy;

    view_ = new QTableView(this);
    view_->setModel(proxy_);
    // The delegate is given the source model, not the proxy the view shows.
    view_->setItemDelegate(new GridDelegate(model_, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAlternatingRowColors(true);
    view_->setTabKeyNavigation(true);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Row height follows the font, for example 16 px text gives 24 px rows.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->verticalHeader()->setFixedWidth(18);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < columns.size(); ++c) {
        // A width of 0 or less keeps the view's default width for that column.
        if (columns[c].width > 0)
            view_->setColumnWidth(c, columns[c].width);
        // Messages about a refused value name the field as the grid does.
        if (!columns[c].caption.isEmpty())
            dataset->setFieldCaption(columns[c].field, columns[c].caption);
    }

    // The view's key presses reach eventFilter before the view acts on them.
    view_->installEventFilter(this);
    // Shortcuts, because the main window's child-window area takes Ctrl+Tab before any widget sees it.
    for (const auto& [keys, forward] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
                                        std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false}}) {
        auto* shortcut = new QShortcut(keys, this);
        // The shortcuts fire only while the cursor is in this grid or one of its children: filter
        // cells, view or cell editors.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The init-capture copies each shortcut's direction into its own lambda.
        connect(shortcut, &QShortcut::activated, this, [this, forward = forward] { leaveGrid(forward); });
    }
    filterRow_ = new FilterRow(view_, filterPrompt, this);
    // Filter row edits reach the proxy directly; the dataset itself is not filtered.
    connect(filterRow_, &FilterRow::filterChanged, this,
            [proxy](int column, const QString& text) { proxy->setColumnFilter(column, text); });
    // The filter row comes before the rows, as it is shown.
    QWidget* previous = nullptr;
    for (int c = 0; c < columns.size(); ++c) {
        QLineEdit* cell = filterRow_->cell(c);
        // Filter cells' keys also go to eventFilter, for handleFilterKey.
        cell->installEventFilter(this);
        if (previous)
            setTabOrder(previous, cell);
        previous = cell;
    }
    if (previous)
        setTabOrder(previous, view_);

    // View to dataset: the proxy row is mapped to the source row, because the two differ once rows
    // are filtered out.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    model_->setCurrentRow(proxy_->mapToSource(current).row());
            });
    // Dataset to view, through followDataset.
    connect(model_, &DatasetModel::currentRowChanged, this, &DataGrid::followDataset);
    connect(model_, &QAbstractItemModel::dataChanged, this, &DataGrid::updateFooter);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::updateFooter);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::updateFooter);
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::updateFooter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterRow_);
    // Stretch factor 1 gives the view all extra height; the filter row and footer keep their size.
    layout->addWidget(view_, 1);
    // Initial sync with the dataset's current row.
    followDataset(dataset->currentIndex());
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Also the keys a cell editor leaves unused, which come on to the view.
        if (watched == view_ && handleLeavingKey(key))
            return true;
        // Only keys from widgets inside the filter row, not the view, go to handleFilterKey.
        if (watched != view_ && filterRow_->isAncestorOf(static_cast<QWidget*>(watched)) && handleFilterKey(key))
            return true;
    }
    // Down on the last visible row, when the dataset edits automatically and has nothing more to
    // fetch, stores the open editor and then inserts a row. A refused edit inserts nothing. The
    // key is consumed either way, so the view never moves past the end.
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && dataset()->autoEdit &&
        view_->currentIndex().row() == proxy_->rowCount() - 1 && !dataset()->canFetchMore()) {
        if (commitPendingEdit())
            NavigatorCommands::execute(dataset(), NavigatorCommands::Command::Insert);
        return true;
    }
    // The empty-list notice covers the whole viewport, whatever its size.
    if (empty_ && watched == view_->viewport() && event->type() == QEvent::Resize)
        empty_->resize(view_->viewport()->size());
    return QWidget::eventFilter(watched, event);
}

bool DataGrid::handleLeavingKey(const QKeyEvent& key)
{
    // The keypad flag is dropped so keypad arrows count the same as the main arrows.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool findKey = modifiers == Qt::ControlModifier && key.key() == Qt::Key_F;
    // Up from the first row goes on up, to the filter row shown above it.
    const bool upFromTop = modifiers == Qt::NoModifier && key.key() == Qt::Key_Up && view_->currentIndex().row() <= 0;
    if (!findKey && !upFromTop)
        return false;
    // The cursor leaves only when the pending edit was stored; the key is consumed either way so
    // the view does not act on it.
    if (commitPendingEdit())
        focusFilterRow();
    return true;
}

void DataGrid::leaveGrid(bool forward)
{
    // A refused value keeps the cursor in its cell.
    if (!commitPendingEdit())
        return;
    if (focusNeighbour(forward))
        return;
    // Nothing else in this window: on to the next child window, as Ctrl+Tab does elsewhere.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return forward ? area->activateNextSubWindow() : area->activatePreviousSubWindow();
}

bool DataGrid::focusNeighbour(bool forward)
{
    QWidget* scope = enclosingWindow(this);
    // Walks the focus chain from the view in the chosen direction and stops on coming back to the
    // view. Widgets inside this grid, outside its window, or not Tab-reachable are skipped.
    for (QWidget* w = forward ? view_->nextInFocusChain() : view_->previousInFocusChain(); w && w != view_;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (isAncestorOf(w) || !scope->isAncestorOf(w) || !takesTabFocus(w))
            continue;
        const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        // A widget inside another grid, even one of its filter cells, sends the cursor to that
        // grid's rows instead.
        if (DataGrid* other = gridHolding(w))
            other->focusRows(reason);
        else
            w->setFocus(reason);
        return true;
    }
    return false;
}

void DataGrid::focusRows(Qt::FocusReason reason)
{
    // With no current cell and at least one row, the first cell becomes current so the cursor has
    // a place to land.
    if (!view_->currentIndex().isValid() && proxy_->rowCount() > 0)
        view_->setCurrentIndex(proxy_->index(0, 0));
    view_->setFocus(reason);
}

void DataGrid::focusFilterRow()
{
    // Column 0 when there is no current cell.
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
    if (QLineEdit* cell = filterRow_->cell(column)) {
        cell->setFocus(Qt::ShortcutFocusReason);
        cell->selectAll();
    }
}

// Down or Enter in the filter row goes back to the rows it leaves.
bool DataGrid::handleFilterKey(const QKeyEvent& key)
{
    // Any modifier except the keypad flag leaves the key to the line edit.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    if (key.key() != Qt::Key_Down && key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    focusRows(Qt::OtherFocusReason);
    return true;
}

// Rows after filtering, not the dataset's total.
int DataGrid::visibleRows() const { return proxy_->rowCount(); }

void DataGrid::followDataset(int row)
{
    // A negative row means the dataset has no current row.
    if (row < 0)
        return;
    const QModelIndex target = proxy_->mapFromSource(model_->index(row, 0));
    // A row hidden by the filter maps to an invalid index and is ignored. A row that is already
    // current is not set again, so the view's current-row handler is not triggered for nothing.
    if (!target.isValid() || view_->currentIndex().row() == target.row())
        return;
    // The column is kept: cursor on column 3, dataset moves to row 8, the cursor lands on row 8's
    // proxy row in column 3.
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
    view_->setCurrentIndex(target.sibling(target.row(), column));
}

void DataGrid::focusCell(int row, int column)
{
    // row and column are dataset (source) coordinates; a row hidden by the filter leaves the
    // current cell as it is, but the view still takes focus.
    const QModelIndex target = proxy_->mapFromSource(model_->index(row, column));
    if (target.isValid())
        view_->setCurrentIndex(target);
    view_->setFocus(Qt::OtherFocusReason);
}

bool DataGrid::commitPendingEdit()
{
    auto* delegate = static_cast<GridDelegate*>(view_->itemDelegate());
    QWidget* editor = delegate->openEditor;
    // No open, visible editor means nothing is pending.
    if (!editor || !editor->isVisible())
        return true;
    const QModelIndex index = view_->currentIndex();
    const QVariant before = index.data(Qt::EditRole);
    // Commit first, then close, as the view does when a cell is left, so the editor's text goes
    // through the model to the dataset.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A refused value leaves the cell as it was and the notifier has said why.
    return model_->dataset()->isEditing() || index.data(Qt::EditRole) == before;
}

void DataGrid::addFooterSum(const QString& field)
{
    // An unknown field adds nothing.
    const int column = model_->columnOf(field);
    if (column < 0)
        return;
    // Built on first use: the leading stretch pushes every label to the right, under the rows.
    if (!footer_) {
        footer_ = new QWidget(this);
        new QHBoxLayout(footer_);
        footer_->layout()->setContentsMargins(4, 2, 4, 2);
        static_cast<QHBoxLayout*>(footer_->layout())->addStretch();
        layout()->addWidget(footer_);
    }
    auto* label = new QLabel(footer_);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footer_->layout()->addWidget(label);
    // footerColumns_ and footerLabels_ stay parallel by index; adding a field twice gives two
    // labels.
    footerColumns_ << column;
    footerLabels_ << label;
    updateFooter();
}

QVariant DataGrid::footerValue(int column) const
{
    if (!footerColumns_.contains(column))
        return {};
    const QVariant sum = model_->columnSum(column);
    // An invalid sum from the model becomes a zero Money, so only columns without a footer item
    // read as null.
    return sum.isValid() ? sum : QVariant::fromValue(Money());
}

void DataGrid::updateFooter()
{
    for (int i = 0; i < footerColumns_.size(); ++i) {
        const DatasetColumn& c = model_->column(footerColumns_[i]);
        // Each label reads "caption: sum", using the column's format or "#,##0.00" when it has
        // none.
        footerLabels_[i]->setText(QString("%1: %2").arg(
            c.caption, formatDisplayValue(footerValue(footerColumns_[i]), c.format.isEmpty() ? "#,##0.00" : c.format)));
    }
}

void DataGrid::setEmptyText(const QString& text)
{
    // Created once, on the viewport so it covers the rows; later calls only change the text.
    if (!empty_) {
        empty_ = new QLabel(view_->viewport());
        empty_->setAlignment(Qt::AlignCenter);
        // The viewport's resize events reach eventFilter, which resizes the notice.
        view_->viewport()->installEventFilter(this);
        auto refresh = [this] {
            // Shown only while the filtered view has no rows; proxy signals cover both dataset
            // changes and filter changes.
            empty_->setVisible(proxy_->rowCount() == 0);
            empty_->resize(view_->viewport()->size());
        };
        connect(proxy_, &QAbstractItemModel::rowsInserted, this, refresh);
        connect(proxy_, &QAbstractItemModel::rowsRemoved, this, refresh);
        connect(proxy_, &QAbstractItemModel::modelReset, this, refresh);
        connect(proxy_, &QAbstractItemModel::layoutChanged, this, refresh);
        refresh();
    }
    empty_->setText(text);
}

// Free-function form of footerValue.
QVariant SumaPieGrilla(const DataGrid& grid, int column) { return grid.footerValue(column); }

/*
 * Builds a read-only report widget: a GroupedReportModel over the given columns, shown in a tree
 * view that paints group rows as full-width bold headings. The filter row feeds the model's
 * filter, while the group bar and the layout menu feed setGroupColumns. Each model reset
 * re-expands the groups, recomputes the footer sums, widens number columns and shows or hides the
 * empty label. The tree's branches follow whichever column is first on screen, and exports read
 * the shown columns in screen order with their widths.
 */
#include "ReportGrid.h"

#include "FilterRow.h"
#include "FooterRow.h"
#include "GroupByBar.h"
#include "ReportModelExport.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Group headings run across the row from the left edge, whichever columns are shown,
// moved or scrolled; data rows are drawn as usual.
class GroupedTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast holds only while the view shows the GroupedReportModel that the constructor
        // sets.
        const auto* grouped = static_cast<const GroupedReportModel*>(model());
        if (!grouped->isGroup(index)) {
            QTreeView::drawRow(painter, option, index);
            return;
        }
        // Depth counts ancestors: a top-level group is level 0 and gets one 14 px step, a subgroup
        // 28 px, room for its branches.
        int level = 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            ++level;
        const int indent = indentation() * (level + 1);
        const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
        // Matching on row and parent, not on the whole index, highlights the heading whichever
        // column of it is current.
        const bool current = currentIndex().isValid() && currentIndex().row() == index.row() &&
                             currentIndex().parent() == index.parent();
        painter->fillRect(row, current ? palette().color(QPalette::Highlight) : palette().color(QPalette::Midlight));
        drawBranches(painter, QRect(0, row.top(), indent, row.height()), index);
        // save/restore keeps the bold font and pen from reaching rows drawn later with the same
        // painter.
        painter->save();
        QFont bold = font();
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(palette().color(current ? QPalette::HighlightedText : QPalette::Text));
        // The text starts 4 px past the branch area and runs to the viewport's right edge, across
        // column bounds.
        painter->drawText(row.adjusted(indent + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->restore();
    }
};
}

ReportGrid::ReportGrid(const ReportColumns& columns, const QString& programFolder, const QString& formName,
                       const QString& gridName, const QVector<int>& groups, QWidget* parent)
    : QWidget(parent), model_(new GroupedReportModel(columns, this))
{
    setObjectName(gridName);
    view_ = new GroupedTreeView(this);
    view_->setIndentation(14);
    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setAlternatingRowColors(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAllColumnsShowFocus(true);
    QHeaderView* header = view_->header();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setSortIndicator(-1, Qt::AscendingOrder);  // the query's own order until a header is clicked
    view_->setSortingEnabled(true);
    for (int c = 0; c < columns.size(); ++c) {
        // A width of 0 or less in the column definition falls back to 100 px.
        view_->setColumnWidth(c, columns[c].width > 0 ? columns[c].width : 100);
        header->setSectionHidden(c, columns[c].hidden);
    }
    filterRow_ = new FilterRow(view_, "Click. Aqui para activar filtros.", this);
    connect(filterRow_, &FilterRow::filterChanged, model_, &GroupedReportModel::setFilter);
    footer_ = new FooterRow(view_, this);
    groupBox_ = new GroupByBar(header, this);
    groupBox_->hide();
    connect(groupBox_, &GroupByBar::groupsChanged, this, &ReportGrid::setGroupColumns);

    // As a child of the viewport the label lies over the rows; disabled, it draws in the greyed
    // text colour, and the event filter keeps it the viewport's size.
    empty_ = new QLabel(view_->viewport());
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setEnabled(false);
    view_->viewport()->installEventFilter(this);

    connect(model_, &QAbstractItemModel::modelReset, this, &ReportGrid::afterReset);
    // Moving a section can change which column is first on screen.
    connect(header, &QHeaderView::sectionMoved, this, &ReportGrid::followFirstShownColumn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupBox_);
    layout->addWidget(filterRow_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);

    setGroupColumns(groups);
    // The menu reads the current layout and applies a chosen one through these two callbacks.
    layoutMenu_ = new LayoutMenu(this, programFolder, formName, gridName,
                                 {[this] { return currentLayout(); }, [this](const LayoutLine& l) { applyLayout(l); }});
    layoutMenu_->attachTo(view_->viewport());
    layoutMenu_->attachTo(header);
    layoutMenu_->attachKeysTo(view_);
    // The final afterReset sets the footer, widths and empty label for the initial, possibly
    // empty, table.
    followFirstShownColumn();
    afterReset();
}

void ReportGrid::setTable(std::shared_ptr<const ReportTable> table) { model_->setTable(std::move(table)); }

void ReportGrid::setGroupColumns(const QVector<int>& columns)
{
    // Bar and model change together, so the bar shows the model's grouping whether the change came
    // from the bar, a layout or the constructor.
    groupBox_->setGroups(columns);
    model_->setGroupColumns(columns);
}

void ReportGrid::afterReset()
{
    expandAllGroups();
    updateFooter();
    widenNumberColumnsToFit();
    empty_->setVisible(model_->dataRowCount() == 0);
    // Resized here as well, because the viewport may have changed size since its last resize
    // event.
    empty_->resize(view_->viewport()->size());
}

void ReportGrid::expandAllGroups() { view_->expandAll(); }

void ReportGrid::updateFooter()
{
    const ReportColumns& columns = model_->reportColumns();
    for (int c = 0; c < columns.size(); ++c)
        footer_->setText(c, columns[c].footerSum ? formatScaled(model_->footerSum(c), columns[c].scale,
                                                                columns[c].format.isEmpty() ? "#,##0.00"
                                                                                            : columns[c].format)
                                                 : QString());
}

void ReportGrid::widenNumberColumnsToFit()
{
    // An amount cut to its right-hand digits reads as another amount: a number column is
    // widened to show its sum and its widest value whole (never narrowed).
    const ReportColumns& columns = model_->reportColumns();
    QHeaderView* header = view_->header();
    const QFontMetrics metrics(view_->font());
    // Twice the focus-frame margin plus one, plus 2 px: with a margin of 2 that adds 2*(2+1)+2 = 8
    // px to each text's width.
    const int cellMargins = 2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) + 2;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].type != ReportColumnType::Number || header->isSectionHidden(c))
            continue;
        // Starting from the footer's width lets a sum wider than every value widen the column too.
        int needed = footer_->neededWidth(c);
        for (const QString& text : model_->extremeTexts(c))
            needed = qMax(needed, metrics.horizontalAdvance(text) + cellMargins);
        // Only a column narrower than needed is resized, so widths set by the operator or a layout
        // are never reduced.
        if (header->sectionSize(c) < needed)
            header->resizeSection(c, needed);
    }
}

void ReportGrid::setEmptyText(const QString& text) { empty_->setText(text); }

bool ReportGrid::emptyTextShown() const { return !empty_->isHidden(); }

void ReportGrid::setFilterRowShown(bool shown)
{
    // A hidden filter row filters nothing: no row is left out unseen.
    if (!shown)
        for (int c = 0; c < model_->columnCount(); ++c)
            filterRow_->setText(c, {});
    filterRow_->setVisible(shown);
}

void ReportGrid::setGroupBoxShown(bool shown) { groupBox_->setVisible(shown); }

bool ReportGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        empty_->resize(view_->viewport()->size());
    // The event is always passed on; the filter only follows viewport resizes.
    return QWidget::eventFilter(watched, event);
}

void ReportGrid::followFirstShownColumn()
{
    // The tree's branches and indentation go in the first column on screen.
    const QHeaderView* header = view_->header();
    // Visual positions are walked left to right and mapped to logical columns; with every column
    // hidden the tree position stays as it was.
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual))) {
            view_->setTreePosition(header->logicalIndex(visual));
            return;
        }
}

QVector<int> ReportGrid::shownColumns() const
{
    QVector<int> shown;
    const QHeaderView* header = view_->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown << logical;
    }
    return shown;
}

QVector<ColumnLayout> ReportGrid::currentLayout() const
{
    // Each column is saved under its field name with its place in the grouping, -1 when it is not
    // grouped.
    return headerLayout(
        *view_->header(), [this](int c) { return model_->reportColumns()[c].field; },
        [this](int c) { return static_cast<int>(model_->groupColumns().indexOf(c)); });
}

void ReportGrid::applyLayout(const LayoutLine& layout)
{
    // Saved names map back to columns by field; a name no longer in the table gives -1 and is
    // skipped.
    applyHeaderLayout(*view_->header(), layout, [this](const QString& f) { return model_->table().columnOf(f); });
    QVector<std::pair<int, int>> grouped;
    for (const ColumnLayout& c : layout.columns)
        if (const int logical = model_->table().columnOf(c.name); logical >= 0 && c.groupIndex >= 0)
            grouped.append({c.groupIndex, logical});
    // Sorting by group index restores the saved order, e.g. {(1,5),(0,2)} becomes groups [2,5].
    std::sort(grouped.begin(), grouped.end());
    QVector<int> groups;
    for (const auto& g : grouped)
        groups << g.second;
    setGroupColumns(groups);
    followFirstShownColumn();
}

std::unique_ptr<GridExportSource> ReportGrid::exportSource(const QString& title) const
{
    // The widths follow shownColumns' screen order, matching the columns passed to the export.
    auto source = std::make_unique<ReportModelExport>(*model_, shownColumns(), title);
    QVector<int> widths;
    for (int c : shownColumns())
        widths << view_->columnWidth(c);
    source->setWidths(widths);
    return source;
}

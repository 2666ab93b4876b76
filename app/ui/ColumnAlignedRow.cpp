/*
 * Lays a row of child widgets over the columns of an item view. The header's resize, move and
 * geometry signals, horizontal scrolling, and the view's own resize and show events all call
 * place(), which recomputes each cell's geometry from the header and reports the covered span to
 * placed().
 */
#include "ColumnAlignedRow.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

ColumnAlignedRow::ColumnAlignedRow(QAbstractItemView* view, QHeaderView* header, QWidget* parent)
    : QWidget(parent), view_(view), header_(header)
{
    connect(header, &QHeaderView::sectionResized, this, &ColumnAlignedRow::place);
    connect(header, &QHeaderView::sectionMoved, this, &ColumnAlignedRow::place);
    connect(header, &QHeaderView::geometriesChanged, this, &ColumnAlignedRow::place);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ColumnAlignedRow::place);
    view->installEventFilter(this);
}

int ColumnAlignedRow::columnCount() const { return view_->model() ? view_->model()->columnCount() : 0; }

void ColumnAlignedRow::setCells(const QVector<QWidget*>& cells)
{
    // The row owns its cells: the old ones are deleted before the new ones take their place.
    // Height follows the first cell's size hint, and is 0 with no cells.
    qDeleteAll(cells_);
    cells_ = cells;
    setFixedHeight(cells_.isEmpty() ? 0 : cells_.first()->sizeHint().height());
    place();
}

bool ColumnAlignedRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        place();
    return QWidget::eventFilter(watched, event);
}

void ColumnAlignedRow::place()
{
    // A table's row numbers take room on the left; a tree has none.
    const auto* table = qobject_cast<QTableView*>(view_);
    // Cell x positions start after the view's frame and, for a table, after its row-number header.
    const int left = view_->frameWidth() +
                     (table && table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0);
    for (int c = 0; c < cells_.size(); ++c) {
        QWidget* cell = cells_[c];
        if (header_->isSectionHidden(c)) {
            cell->hide();
            continue;
        }
        cell->setGeometry(left + header_->sectionViewportPosition(c), 0, header_->sectionSize(c), height());
        cell->show();
    }
    // The width is the visible part of the columns: a header 800 long scrolled by 100 in a
    // 600-wide viewport gives 600.
    placed(left, qMin(header_->length() - header_->offset(), view_->viewport()->width()));
}

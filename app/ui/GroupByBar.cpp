/*
 * Keeps an ordered list of logical column indexes to group by and shows it as one button per
 * column, a hint when the list is empty, and a combo box of the remaining columns. Every user
 * change goes through change(), which stores the list, rebuilds the widgets and emits
 * groupsChanged. setGroups rebuilds without emitting. A column can be added from the combo, by a
 * drop carrying kColumnMime, or by dragging a header section up or down out of the header row,
 * which the event filter on the header's viewport turns into a drag of that column.
 */
#include "GroupByBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

GroupByBar::GroupByBar(QHeaderView* header, QWidget* parent) : QFrame(parent), header_(header)
{
    setObjectName("cajaGrupos");
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    chips_ = new QHBoxLayout;
    row->addLayout(chips_);
    hint_ = new QLabel("Arrastre aqui el encabezado de una columna para agrupar por esa columna", this);
    hint_->setEnabled(false);
    row->addWidget(hint_);
    row->addStretch();
    add_ = new QComboBox(this);
    add_->setObjectName("agregarGrupo");
    add_->setToolTip("Agrupar por otra columna");
    row->addWidget(add_);
    // The first combo item carries -1 as a prompt, so choosing it does nothing; new groups are
    // appended, so the list keeps the order in which columns were added.
    connect(add_, &QComboBox::activated, this, [this](int index) {
        const int logical = add_->itemData(index).toInt();
        if (logical >= 0)
            change(groups_ + QVector<int>{logical});
    });
    header_->installEventFilter(this);
    header_->viewport()->installEventFilter(this);
    rebuild();
}

QString GroupByBar::caption(int logical) const
{
    return header_->model() ? header_->model()->headerData(logical, Qt::Horizontal).toString() : QString();
}

void GroupByBar::setGroups(const QVector<int>& groups)
{
    groups_ = groups;
    rebuild();
}

void GroupByBar::change(const QVector<int>& groups)
{
    setGroups(groups);
    emit groupsChanged(groups_);
}

void GroupByBar::rebuild()
{
    // takeAt(0) runs until the layout is empty; both the button and the layout item are deleted,
    // because takeAt only detaches them.
    while (QLayoutItem* item = chips_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int logical : groups_) {
        auto* chip = new QToolButton(this);
        chip->setText(caption(logical) + "  ✕");
        chip->setToolTip("Quitar el grupo");
        chip->setObjectName("grupo:" + caption(logical));
        // The button captures the logical index, not its place, and removeAll drops that index
        // wherever it sits in the list.
        connect(chip, &QToolButton::clicked, this, [this, logical] {
            QVector<int> rest = groups_;
            rest.removeAll(logical);
            change(rest);
        });
        chips_->addWidget(chip);
    }
    hint_->setVisible(groups_.isEmpty());
    add_->clear();
    add_->addItem("Agrupar por...", -1);
    // With no model on the header, no columns are offered and every caption is empty.
    const int columns = header_->model() ? header_->model()->columnCount() : 0;
    for (int logical = 0; logical < columns; ++logical)
        if (!groups_.contains(logical))
            add_->addItem(caption(logical), logical);
}

void GroupByBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kColumnMime))
        event->acceptProposedAction();
}

void GroupByBar::dropEvent(QDropEvent* event)
{
    // The index arrives as decimal text, as dragColumnOut writes it; dropping a column that is
    // already grouped still accepts the action but changes nothing.
    const int logical = event->mimeData()->data(kColumnMime).toInt();
    if (!groups_.contains(logical))
        change(groups_ + QVector<int>{logical});
    event->acceptProposedAction();
}

bool GroupByBar::eventFilter(QObject* watched, QEvent* event)
{
    // A header dragged up or down out of the header row (while this box is shown) becomes
    // a column to group by; moving it sideways still reorders the columns.
    if (watched != header_->viewport() || !isVisible())
        return QFrame::eventFilter(watched, event);
    // The cast is only read after the event type checks below, which short-circuit before any
    // mouse member is used.
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // logicalIndexAt gives -1 on an empty part of the header, so a press there never starts a
        // grouping drag.
        pressedSection_ = header_->logicalIndexAt(mouse->position().toPoint());
        pressedAt_ = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressedSection_ = -1;
    } else if (event->type() == QEvent::MouseMove && pressedSection_ >= 0 && (mouse->buttons() & Qt::LeftButton)) {
        const int y = mouse->position().toPoint().y();
        // Example: with a start drag distance of 10 and a header 24 high, y = -11 or y = 35 counts
        // as leaving, while any y from -10 to 34 stays a reorder; returning true keeps this move
        // from the header.
        if (y < -QApplication::startDragDistance() || y > header_->height() + QApplication::startDragDistance()) {
            dragColumnOut(pressedSection_, pressedAt_);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void GroupByBar::dragColumnOut(int logical, const QPoint& pressedAt)
{
    pressedSection_ = -1;
    // The header lets go of the section where it was picked up, so nothing moves.
    QMouseEvent release(QEvent::MouseButtonRelease, pressedAt, header_->viewport()->mapToGlobal(pressedAt),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The release is sent at once, before exec below starts its own event loop.
    QApplication::sendEvent(header_->viewport(), &release);
    auto* mime = new QMimeData;
    mime->setData(kColumnMime, QByteArray::number(logical));
    mime->setText(caption(logical));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec blocks until the drag ends; a drop on this bar reaches dropEvent, which adds the
    // column.
    drag->exec(Qt::MoveAction);
}

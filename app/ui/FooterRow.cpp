#include "FooterRow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

FooterRow::FooterRow(QTreeView* view, QWidget* parent) : ColumnAlignedRow(view, view->header(), parent) { rebuild(); }

void FooterRow::rebuild()
{
    cells_.clear();
    QVector<QWidget*> widgets;
    for (int c = 0; c < columnCount(); ++c) {
        auto* cell = new QLabel(this);
        cell->setContentsMargins(4, 1, 4, 1);
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
        cells_ << cell;
        widgets << cell;
    }
    setCells(widgets);
}

void FooterRow::setText(int column, const QString& text, Qt::Alignment alignment)
{
    if (QLabel* cell = cells_.value(column)) {
        cell->setText(text);
        cell->setAlignment(alignment);
        cell->setFrameShape(text.isEmpty() ? QFrame::NoFrame : QFrame::StyledPanel);  // only summaries are boxed
    }
}

QString FooterRow::text(int column) const
{
    const QLabel* cell = cells_.value(column);
    return cell ? cell->text() : QString();
}

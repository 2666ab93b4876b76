#pragma once
// The footer of a grid: one cell under each column, showing that column's summary.
#include "ColumnAlignedRow.h"

class FooterCell;
class QTreeView;

class FooterRow : public ColumnAlignedRow {
    Q_OBJECT
public:
    explicit FooterRow(QTreeView* view, QWidget* parent = nullptr);

    // Rebuilds the cells after the view's model changed its columns.
    void rebuild();
    void setText(int column, const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    QString text(int column) const;
    // The width the cell of `column` needs to show its whole text.
    int neededWidth(int column) const;
    // The text as the cell shows it now: whole, or cut with "…" when its column is too
    // narrow (the whole text is then the cell's tooltip).
    QString shownText(int column) const;

private:
    QVector<FooterCell*> cells_;
};

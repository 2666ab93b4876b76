#pragma once
// The footer of a grid: one cell under each column, showing that column's summary.
#include "ColumnAlignedRow.h"

class QLabel;
class QTreeView;

class FooterRow : public ColumnAlignedRow {
    Q_OBJECT
public:
    explicit FooterRow(QTreeView* view, QWidget* parent = nullptr);

    // Rebuilds the cells after the view's model changed its columns.
    void rebuild();
    void setText(int column, const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    QString text(int column) const;

private:
    QVector<QLabel*> cells_;
};

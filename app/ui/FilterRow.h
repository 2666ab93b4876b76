#pragma once
// A row of filter cells that sits on top of a table or tree view, one cell per column,
// kept under the column headers as they are resized, moved, hidden or scrolled.
#include "ColumnAlignedRow.h"

#include <QLineEdit>

class QTableView;
class QTreeView;

class FilterRow : public ColumnAlignedRow {
    Q_OBJECT
public:
    FilterRow(QTableView* view, const QString& prompt, QWidget* parent = nullptr);
    FilterRow(QTreeView* view, const QString& prompt, QWidget* parent = nullptr);

    void setChoices(int column, const QStringList& choices);
    QString text(int column) const;
    void setText(int column, const QString& text);
    QLineEdit* cell(int column) const { return cells_.value(column); }
    // Rebuilds the cells after the view's model changed its columns.
    void rebuild();

signals:
    void filterChanged(int column, const QString& text);

private:
    QString prompt_;
    QVector<QLineEdit*> cells_;
};

#pragma once
// A row of filter cells that sits on top of a table or tree view, one cell per column,
// kept under the column headers as they are resized, moved, hidden or scrolled. While no
// cell holds a filter or the cursor, the prompt is shown once across the whole row, so
// narrow columns do not cut it.
#include "ColumnAlignedRow.h"

#include <QLineEdit>

class QLabel;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placed(int left, int width) override;

private:
    void setUpPrompt();
    void updatePrompt();

    QString prompt_;
    QLabel* promptLabel_ = nullptr;
    QVector<QLineEdit*> cells_;
};

#pragma once
// A row of cells, one per column of a view, kept in line with the view's header as its
// columns are resized, moved, hidden or scrolled (filter rows, footers).
#include <QVector>
#include <QWidget>

class QAbstractItemView;
class QHeaderView;

class ColumnAlignedRow : public QWidget {
    Q_OBJECT
protected:
    ColumnAlignedRow(QAbstractItemView* view, QHeaderView* header, QWidget* parent);

    // Replaces the cells, one per column in logical order; the row takes them over.
    void setCells(const QVector<QWidget*>& cells);
    QAbstractItemView* view() const { return view_; }
    int columnCount() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // After the cells moved: where the columns start and how wide they show.
    virtual void placed(int /*left*/, int /*width*/) {}

private:
    void place();

    QAbstractItemView* view_;
    QHeaderView* header_;
    QVector<QWidget*> cells_;
};

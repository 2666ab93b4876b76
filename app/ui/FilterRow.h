#pragma once
// A row of filter cells that sits on top of a table view, one cell per column, kept
// under the column headers as they are resized, moved, hidden or scrolled. While no cell
// holds a filter or the cursor, the prompt is shown once across the whole row, so narrow
// columns do not cut it.
#include <QLineEdit>
#include <QVector>
#include <QWidget>

class QTableView;

class FilterRow : public QWidget {
    Q_OBJECT
public:
    FilterRow(QTableView* view, const QString& prompt, QWidget* parent = nullptr);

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

private:
    void place();

    QTableView* view_;
    QString prompt_;
    class QLabel* promptLabel_;
    void updatePrompt();
    QVector<QLineEdit*> cells_;
};

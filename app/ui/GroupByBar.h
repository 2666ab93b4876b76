#pragma once
// The box above a report grid for grouping: the grouped columns as buttons (pressing one
// ungroups it), a list to add a column from the keyboard, and a drop place for column
// headers dragged out of the grid's header.
#include <QFrame>
#include <QVector>

class QComboBox;
class QHBoxLayout;
class QHeaderView;
class QLabel;

class GroupByBar : public QFrame {
    Q_OBJECT
public:
    static constexpr const char* kColumnMime = "application/x-tarnelkav-column";

    GroupByBar(QHeaderView* header, QWidget* parent = nullptr);

    void setGroups(const QVector<int>& groups);
    const QVector<int>& groups() const { return groups_; }
    QComboBox* addList() const { return add_; }

signals:
    void groupsChanged(const QVector<int>& groups);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void change(const QVector<int>& groups);
    void dragColumnOut(int logical, const QPoint& pressedAt);
    QString caption(int logical) const;

    QHeaderView* header_;
    QVector<int> groups_;
    QHBoxLayout* chips_;
    QLabel* hint_;
    QComboBox* add_;
    int pressedSection_ = -1;
    QPoint pressedAt_;
};

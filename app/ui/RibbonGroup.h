#pragma once
// One group of the ribbon: large buttons in a row and the group's title under them.
#include <QFrame>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;

class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    RibbonGroup(const QString& title, QWidget* parent = nullptr);
    QToolButton* addAction(QAction* action);
    // Smaller buttons, text beside the icon, two to a column (for the less used commands).
    void addSmallActions(const QList<QAction*>& actions);
    // Minimized, only the buttons marked to stay remain visible and the title hides.
    void setMinimized(bool minimized);
    void keepWhenMinimized(QToolButton* button) { keep_ << button; }

private:
    QToolButton* makeButton(QAction* action, Qt::ToolButtonStyle style, int iconSize);

    QHBoxLayout* buttons_;
    QLabel* title_;
    QList<QToolButton*> all_;
    QList<QToolButton*> keep_;
};

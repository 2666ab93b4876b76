#pragma once
// The main window: the ribbon with the record commands and the general commands, the
// menu tree, the list of open windows, the status bar with its clock, and the child
// windows (one per class) inside a multiple-document area.
#include "NavigatorCommands.h"
#include "TdmGeneral.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class MasterWindow;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QTreeWidget;
class ReportCommands;
class RibbonGroup;

class TfgenMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TfgenMenu(TdmGeneral& dm, QWidget* parent = nullptr);
    ~TfgenMenu() override;

    // Opens what a menu row names (double-click on the tree).
    void openMenuRow(const MenuRow& row);
    // The index of the open child window of that class, or -1.
    int Existefrm(const QString& className) const;
    QMdiSubWindow* childWindow(const QString& className) const;
    QMdiArea* mdiArea() const { return mdi_; }
    QTreeWidget* menuTree() const { return tree_; }
    QListWidget* openWindowsList() const { return windowList_; }
    QAction* action(const QString& caption) const;
    QAction* navigatorAction(NavigatorCommands::Command c) const { return navigator_.value(c); }
    QLabel* clockPanel() const { return clock_; }
    ReportCommands* reportCommands() const { return reportCommands_; }

    // The dataset the record commands act on (the focused one of the active child).
    Dataset* currentDataset() const;
    void SetColorScheme(const QString& name);
    void toggleMinimizedRibbon();
    // F6 / Shift+F6: the keys go on to the next (previous) part of the window: the menu
    // tree, the ribbon, the active child window.
    void focusNextPart(bool forward);
    // Once a second: the clock, and the open windows list when their number changed.
    void tick();

public slots:
    void CerrarMDIChild(MasterWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildRibbon();
    QWidget* buildLeftPane();
    void buildStatusBar();
    void buildClipboardCommands();
    void fillMenuTree();
    void refreshNavigator();
    void watchDataset(Dataset* dataset);
    void runNavigator(NavigatorCommands::Command c);
    void openChild(const QString& className, const QString& caption);
    void rebuildWindowList();
    void arrange(Qt::Orientation orientation);
    void openTutorial();
    void buildPartKeys();
    enum class Part { Menu, Ribbon, Child };
    Part partOf(const QWidget* widget) const;
    QWidget* focusTarget(Part part) const;

    TdmGeneral& dm_;
    QMdiArea* mdi_;
    QWidget* ribbon_ = nullptr;
    QWidget* leftPane_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QListWidget* windowList_ = nullptr;
    QHash<NavigatorCommands::Command, QAction*> navigator_;
    ReportCommands* reportCommands_ = nullptr;
    QList<RibbonGroup*> groups_;
    QAction* minimize_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* timer_;
    QPointer<Dataset> watched_;
    int listedWindows_ = -1;
    // Where the keys were last in the ribbon and in a child window, to go back there.
    QPointer<QWidget> lastInRibbon_, lastInChild_;
};

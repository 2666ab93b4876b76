/*
 * Main window: an MDI area for child windows, a ribbon of navigator and report commands above it,
 * a left dock with the menu tree and a list of open windows, and a status bar with desk, port,
 * clock and web link. Each tree item carries its row index in dm_.qryMenu(); activating it goes
 * through openMenuRow, which brings forward an open child of the same class name or builds a new
 * one from the window registry in openChild. refreshNavigator re-enables the navigator actions
 * whenever the active child, the focus or the watched dataset's state changes. F6 and Shift+F6
 * cycle focus through the menu, the ribbon and the active child, returning to the last widget used
 * in the ribbon and in the child. A one-second timer drives the clock and keeps the window list in
 * step with the open children.
 */
#include "TfgenMenu.h"

#include "DesktopServices.h"
#include "Globals.h"
#include "MasterWindow.h"
#include "MasterWindowRegistry.h"
#include "Notifier.h"
#include "ReportCommands.h"
#include "RibbonGroup.h"
#include "Settings.h"
#include "Skins.h"
#include "StartupFiles.h"
#include "TfconsVentasPorFactura.h"
#include "WindowRegistry.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <iterator>

namespace {
QString notYetAvailable(const QString& caption)
{
    // The message for menu entries whose window this program does not provide.
    return QString("La ventana \"%1\" aun no esta disponible en esta version de TarnelKAV.").arg(caption);
}

QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

QStyle::StandardPixmap navigatorIcon(NavigatorCommands::Command c)
{
    using C = NavigatorCommands::Command;
    switch (c) {
    case C::First: return QStyle::SP_MediaSkipBackward;
    case C::Prior: return QStyle::SP_MediaSeekBackward;
    case C::Last: return QStyle::SP_MediaSkipForward;
    case C::Next: return QStyle::SP_MediaSeekForward;
    case C::Insert: return QStyle::SP_FileIcon;
    case C::Edit: return QStyle::SP_FileDialogContentsView;
    case C::Cancel: return QStyle::SP_DialogCancelButton;
    case C::Post: return QStyle::SP_DialogSaveButton;
    case C::Delete: return QStyle::SP_TrashIcon;
    case C::Refresh: return QStyle::SP_BrowserReload;
    }
    // Reached only for a value outside the listed commands.
    return QStyle::SP_FileIcon;
}

QKeySequence navigatorKey(NavigatorCommands::Command c)
{
    using C = NavigatorCommands::Command;
    // Only the editing commands get function keys. buildRibbon relies on the four moves having
    // none to place them as small buttons.
    switch (c) {
    case C::Insert: return Qt::Key_F2;
    case C::Edit: return Qt::Key_F3;
    case C::Cancel: return Qt::Key_F4;
    case C::Post: return Qt::Key_F5;
    case C::Delete: return Qt::Key_F7;
    case C::Refresh: return Qt::Key_F8;
    default: return {};
    }
}
}

TfgenMenu::TfgenMenu(TdmGeneral& dm, QWidget* parent) : QMainWindow(parent), dm_(dm)
{
    setObjectName("fgenMenu");
    setWindowTitle(QString("TarnelKAV %1 - %2").arg(kVersion, dm.tbEmpresa->text("RAZONSOCIAL")));
    // Windows are registered before the ribbon and the menu exist, so a factory is in place before
    // any menu row can be opened.
    registerMasterWindows(dm);
    registerSalesReport(dm);

    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    ribbon_ = buildRibbon();
    // The ribbon takes the place of the menu bar at the top of the window.
    setMenuWidget(ribbon_);

    auto* dock = new QDockWidget(this);
    dock->setObjectName("panelIzquierdo");
    // With no features and an empty title-bar widget, the dock cannot be moved, floated or closed,
    // and it shows no title.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    leftPane_ = buildLeftPane();
    dock->setWidget(leftPane_);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    buildStatusBar();
    buildClipboardCommands();
    buildPartKeys();
    auto* closeChild = new QAction("Cerrar ventana", this);
    closeChild->setShortcut(QKeySequence("Ctrl+F4"));
    // As a window shortcut, Ctrl+F4 closes the active child from any focus inside the main window.
    // openChild removes each sub-window's own Ctrl+F4 so this one is the only one.
    closeChild->setShortcutContext(Qt::WindowShortcut);
    connect(closeChild, &QAction::triggered, mdi_, &QMdiArea::closeActiveSubWindow);
    addAction(closeChild);

    // Both signals re-run refreshNavigator, because the focused dataset of the active child
    // decides which navigator actions are enabled.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TfgenMenu::refreshNavigator);
    connect(qApp, &QApplication::focusChanged, this, &TfgenMenu::refreshNavigator);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TfgenMenu::tick);
    timer_->start();

    // Applies the skin held in gEstilo and ticks its menu entry. tick fills the clock at once
    // instead of after the first second.
    SetColorScheme(gEstilo);
    tick();
    refreshNavigator();
    // The keys start in the menu, not on the first button of the ribbon.
    tree_->setCurrentItem(tree_->topLevelItem(0));
    tree_->setFocus();
}

TfgenMenu::~TfgenMenu()
{
    // Child windows going away must not reach the commands being destroyed with us.
    disconnect(mdi_, nullptr, this, nullptr);
    // qApp outlives this window, so both of its focusChanged connections to this window
    // (refreshNavigator and the part tracking) are cut here, before the base destructors run.
    disconnect(qApp, nullptr, this, nullptr);
}

QWidget* TfgenMenu::buildRibbon()
{
    auto* ribbon = new QFrame(this);
    ribbon->setObjectName("Menu Principal");
    ribbon->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(ribbon);
    row->setContentsMargins(4, 4, 4, 4);

    auto* nav = new RibbonGroup("Navegador", ribbon);
    QList<QAction*> moves;
    for (NavigatorCommands::Command c : NavigatorCommands::kAll) {
        auto* a = new QAction(standardIcon(navigatorIcon(c)), NavigatorCommands::caption(c), this);
        a->setShortcut(navigatorKey(c));
        connect(a, &QAction::triggered, this, [this, c] { runNavigator(c); });
        // navigator_ maps each command to its action so that refreshNavigator can enable them one
        // by one.
        navigator_.insert(c, a);
        if (a->shortcut().isEmpty())
            moves << a;  // the four moves, small, as the grids move too
        else
            nav->addAction(a);
    }
    nav->addSmallActions(moves);

    auto* general = new RibbonGroup("General", ribbon);
    // Order matters: ReportCommands receives the six actions by position. Only the first four have
    // keys and become large buttons; mid(4) adds Filtros and Grupos as small ones.
    const struct {
        const char* caption;
        QKeySequence key;
        QStyle::StandardPixmap icon;
    } reports[] = {{"Obtener Datos (F9)", Qt::Key_F9, QStyle::SP_ArrowDown},
                   {"Exportar a Web (F10)", Qt::Key_F10, QStyle::SP_DriveNetIcon},
                   {"Exporta a Excel (F11)", Qt::Key_F11, QStyle::SP_FileDialogListView},
                   {"Vista Previa (F12)", Qt::Key_F12, QStyle::SP_FileDialogInfoView},
                   {"Filtros", {}, QStyle::SP_FileDialogDetailedView},
                   {"Grupos", {}, QStyle::SP_DirIcon}};
    QList<QAction*> reportActions;
    for (const auto& r : reports) {
        auto* a = new QAction(standardIcon(r.icon), r.caption, this);
        a->setShortcut(r.key);
        reportActions << a;
        if (!r.key.isEmpty())
            general->addAction(a);
    }
    reportCommands_ = new ReportCommands(mdi_, dm_,
                                         {reportActions[0], reportActions[1], reportActions[2], reportActions[3],
                                          reportActions[4], reportActions[5]},
                                         this);
    general->addSmallActions(reportActions.mid(4));

    auto* styles = new QMenu("Estilos", this);
    // The entry's text doubles as the ribbon's state, which toggleMinimizedRibbon reads to decide
    // which way to switch.
    minimize_ = styles->addAction("Minimizar Menu Principal", this, &TfgenMenu::toggleMinimizedRibbon);
    QMenu* skins = styles->addMenu("Skin");
    // The group makes the skin entries exclusive, so checking one unchecks the rest.
    auto* skinGroup = new QActionGroup(skins);
    for (const QString& name : skinNames()) {
        QAction* a = skins->addAction(name, this, [this, name] { SetColorScheme(name); });
        a->setCheckable(true);
        // The object name lets TfgenMenu::SetColorScheme find and tick the entry by skin name.
        a->setObjectName("skin:" + name);
        skinGroup->addAction(a);
    }
    auto* stylesAction = new QAction(standardIcon(QStyle::SP_DesktopIcon), "Estilos", this);
    stylesAction->setMenu(styles);
    QToolButton* stylesButton = general->addAction(stylesAction);
    // The menu opens on any click. The button is kept while the ribbon is minimized, so the entry
    // that restores the ribbon stays reachable.
    stylesButton->setPopupMode(QToolButton::InstantPopup);
    general->keepWhenMinimized(stylesButton);

    groups_ = {nav, general};
    row->addWidget(nav);
    row->addWidget(general);
    row->addStretch();
    return ribbon;
}

QWidget* TfgenMenu::buildLeftPane()
{
    auto* box = new QToolBox(this);
    box->setMinimumWidth(230);

    tree_ = new QTreeWidget(box);
    tree_->setObjectName("tlMenu");
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // The index stored in the item is checked against the current rows before it is used.
        const int index = item->data(0, Qt::UserRole).toInt();
        if (index >= 0 && index < dm_.qryMenu().size())
            openMenuRow(dm_.qryMenu()[index]);
    });
    fillMenuTree();
    // Wide enough for the longest entry ("Reportes de Memoria de Auditoria") whole.
    int widest = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        // Depth starts at 1, so a top-level item counts one indentation and a second-level item
        // counts two, each plus the icon and the text.
        int depth = 1;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        widest = std::max(widest, depth * tree_->indentation() + tree_->iconSize().width() +
                                      tree_->fontMetrics().horizontalAdvance((*it)->text(0)));
    }
    // Adds both frame sides and 40 pixels of slack, and never goes below 230.
    box->setMinimumWidth(std::max(230, widest + 2 * tree_->frameWidth() + 40));
    box->addItem(tree_, standardIcon(QStyle::SP_DirHomeIcon), "Opciones del Sistema");

    auto* windows = new QWidget(box);
    auto* layout = new QVBoxLayout(windows);
    layout->setContentsMargins(2, 2, 2, 2);
    const struct {
        const char* caption;
        std::function<void()> run;
    } commands[] = {
        {"Horizontal", [this] { arrange(Qt::Horizontal); }},
        {"Vertical", [this] { arrange(Qt::Vertical); }},
        {"Cascada", [this] { mdi_->cascadeSubWindows(); }},
        {"Arreglar", [this] { mdi_->tileSubWindows(); }},
        {"Minimizar", [this] { for (QMdiSubWindow* w : mdi_->subWindowList()) w->showMinimized(); }},
        {"Cerrar", [this] { mdi_->closeActiveSubWindow(); }},
    };
    // Horizontal and Vertical use arrange's own equal split; Cascada and Arreglar are the MDI
    // area's cascade and tile.
    for (const auto& c : commands) {
        auto* button = new QPushButton(c.caption, windows);
        button->setFlat(true);
        button->setStyleSheet("text-align: left; padding: 3px 8px;");
        connect(button, &QPushButton::clicked, this, c.run);
        layout->addWidget(button);
    }
    layout->addWidget(new QLabel("Ventanas Abiertas", windows));
    windowList_ = new QListWidget(windows);
    windowList_->setObjectName("Ventanas Abiertas");
    connect(windowList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Items are matched back by class name, so with two windows of one class the first one in
        // the MDI list is raised.
        if (QMdiSubWindow* w = childWindow(item->data(Qt::UserRole).toString())) {
            w->showNormal();
            mdi_->setActiveSubWindow(w);
        }
    });
    layout->addWidget(windowList_, 1);
    box->addItem(windows, standardIcon(QStyle::SP_TitleBarNormalButton), "Ventanas");
    return box;
}

// Two passes let a child row come before its parent in the query: every item is first created and
// keyed by idMenu, then each one is attached.
void TfgenMenu::fillMenuTree()
{
    tree_->clear();
    const QVector<MenuRow>& rows = dm_.qryMenu();
    QHash<int, QTreeWidgetItem*> byId;
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem({rows[i].descripcion});
        item->setData(0, Qt::UserRole, i);
        byId.insert(rows[i].idMenu, item);
    }
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = byId.value(rows[i].idMenu);
        // A row whose padre is its own id, or is an id not among the rows, becomes a top-level
        // item.
        QTreeWidgetItem* parent = rows[i].padre != rows[i].idMenu ? byId.value(rows[i].padre) : nullptr;
        if (parent)
            parent->addChild(item);
        else
            tree_->addTopLevelItem(item);
    }
    // Icons wait until the tree is linked, because being a group depends on having children.
    // Tutorial rows get the info icon, items with children a folder, and the rest a document.
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = byId.value(rows[i].idMenu);
        const bool isGroup = item->childCount() > 0;
        item->setIcon(0, standardIcon(rows[i].forma == "TUTORIAL" ? QStyle::SP_FileDialogInfoView
                                      : isGroup                   ? QStyle::SP_DirIcon
                                                                  : QStyle::SP_FileDialogDetailedView));
    }
    tree_->expandAll();
}

void TfgenMenu::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    // Each panel is a framed, centred label with a minimum width, added left to right in the order
    // of the calls.
    auto panel = [bar](const QString& text, int width) {
        auto* label = new QLabel(text, bar);
        label->setMinimumWidth(width);
        label->setFrameShape(QFrame::StyledPanel);
        label->setAlignment(Qt::AlignCenter);
        bar->addWidget(label);
        return label;
    };
    // Desks sharing one database server tell themselves apart by this name.
    QLabel* desk = panel(settings().desk(), 90);
    desk->setObjectName("puesto");
    desk->setToolTip("Puesto (installation/desk)");
    panel("LOCAL", 70)->setToolTip("Base de datos");
    panel(gPuerto, 70)->setToolTip("Puerto de la impresora fiscal");
    clock_ = panel(QString(), 150);
    clock_->setObjectName("reloj");
    const QString address = settings().webAddress();
    // The address is HTML-escaped in both the link and its text, so characters such as & or quotes
    // in the setting do not break the markup.
    auto* web = new QLabel(QString("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), bar);
    web->setObjectName("paginaWeb");
    web->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(web, &QLabel::linkActivated, this, [](const QString& link) { openExternal(QUrl(link)); });
    bar->addPermanentWidget(web);
}

void TfgenMenu::buildClipboardCommands()
{
    // Editors handle these keys themselves; the commands serve grids and other views.
    const struct {
        const char* caption;
        QKeySequence key;
        const char* slot;
    } commands[] = {{"Cortar", QKeySequence::Cut, "cut"},
                    {"Copiar", QKeySequence::Copy, "copy"},
                    {"Pegar", QKeySequence::Paste, "paste"},
                    {"Marca Todo", QKeySequence::SelectAll, "selectAll"},
                    {"Deshacer", QKeySequence::Undo, "undo"}};
    for (const auto& c : commands) {
        auto* a = new QAction(c.caption, this);
        a->setShortcut(c.key);
        const QByteArray slot = c.slot;
        // A focused item view copies its current cell's text directly. Any other focused widget
        // has the slot called by name, and that call fails on a widget that has no such slot.
        connect(a, &QAction::triggered, this, [slot] {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return;
            if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && slot == "copy") {
                QApplication::clipboard()->setText(view->currentIndex().data().toString());
                return;
            }
            QMetaObject::invokeMethod(focus, slot.constData());
        });
        addAction(a);
    }
}

void TfgenMenu::buildPartKeys()
{
    // A child window keeps Tab and Ctrl+Tab to itself; these keys reach the menu and the
    // ribbon from anywhere in the window and come back.
    const struct {
        const char* caption;
        QKeySequence key;
        bool forward;
    } keys[] = {{"Siguiente Panel (F6)", Qt::Key_F6, true}, {"Panel Anterior (Mayus+F6)", QKeySequence("Shift+F6"), false}};
    for (const auto& k : keys) {
        auto* a = new QAction(k.caption, this);
        a->setShortcut(k.key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, forward = k.forward] { focusNextPart(forward); });
        addAction(a);
    }
    // Remembers the last focused widget in the ribbon and in the children, so F6 returns there.
    // The menu needs no memory, since focusTarget takes the tree whenever it is shown.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        if (partOf(now) == Part::Ribbon)
            lastInRibbon_ = now;
        else if (partOf(now) == Part::Child)
            lastInChild_ = now;
    });
}

// Anything outside the ribbon and the MDI area, including null, counts as the menu.
TfgenMenu::Part TfgenMenu::partOf(const QWidget* widget) const
{
    if (widget && ribbon_->isAncestorOf(widget))
        return Part::Ribbon;
    if (widget && mdi_->isAncestorOf(widget))
        return Part::Child;
    return Part::Menu;
}

namespace {
// The first widget inside `container` that Tab would stop at.
QWidget* firstTabStop(QWidget* container)
{
    // Walks the focus chain from the container until it comes back round, and takes the first
    // descendant that accepts Tab focus and is visible and enabled.
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain())
        if (container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

bool canTakeFocus(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }
}

QWidget* TfgenMenu::focusTarget(Part part) const
{
    switch (part) {
    // The tree is used while its page of the tool box is showing; otherwise focus goes to the
    // pane's first tab stop, such as a window button.
    case Part::Menu: return tree_->isVisible() ? tree_ : firstTabStop(leftPane_);
    // A remembered ribbon widget that can no longer take focus gives way to the ribbon's first tab
    // stop.
    case Part::Ribbon: return canTakeFocus(lastInRibbon_) ? lastInRibbon_.data() : firstTabStop(ribbon_);
    case Part::Child: {
        QMdiSubWindow* active = mdi_->activeSubWindow();
        if (!active || !active->widget())
            return nullptr;
        // The remembered child widget is reused only when it lies inside the active sub-window;
        // otherwise focus goes to that window's first tab stop. With no active child there is no
        // target.
        if (canTakeFocus(lastInChild_) && active->isAncestorOf(lastInChild_))
            return lastInChild_;
        return firstTabStop(active->widget());
    }
    }
    return nullptr;
}

void TfgenMenu::focusNextPart(bool forward)
{
    static const Part order[] = {Part::Menu, Part::Ribbon, Part::Child};
    const int count = static_cast<int>(std::size(order));
    // The numeric value of Part is used as a position in order, so the enum and this array must
    // list the parts the same way.
    int at = static_cast<int>(partOf(QApplication::focusWidget()));
    for (int step = 1; step < count; ++step) {
        // Backward adds count - 1 to keep the modulo non-negative: from Menu (0), (0 + 2) % 3 is
        // 2, the child. Parts with no target are skipped, and the current part is not retried, so
        // F6 does nothing when no other part can take focus.
        at = (at + (forward ? 1 : count - 1)) % count;
        if (QWidget* target = focusTarget(order[at])) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

QAction* TfgenMenu::action(const QString& caption) const
{
    // Searches every child action by its visible text, returns the first match, and gives nullptr
    // when none matches.
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

int TfgenMenu::Existefrm(const QString& className) const
{
    // A child is known by its widget's object name, which openChild sets to the class name. The
    // result is a position in subWindowList.
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (int i = 0; i < windows.size(); ++i)
        if (windows[i]->widget() && windows[i]->widget()->objectName() == className)
            return i;
    return -1;
}

QMdiSubWindow* TfgenMenu::childWindow(const QString& className) const
{
    const int i = Existefrm(className);
    return i < 0 ? nullptr : mdi_->subWindowList().at(i);
}

void TfgenMenu::openMenuRow(const MenuRow& row)
{
    // The transaction window is opened through its own opener rather than the registry, and it is
    // reported as unavailable when no opener is set.
    if (row.forma == "TfrmMovimientos") {
        if (const auto& opener = transactionWindowOpener())
            opener(this);
        else
            notifier().message(notYetAvailable("Movimientos"), Notifier::Kind::Information);
        return;
    }
    if (row.forma == "TUTORIAL") {
        openTutorial();
        return;
    }
    // An open window of that class is restored and made active instead of opening a second one.
    if (QMdiSubWindow* open = childWindow(row.forma)) {
        open->showNormal();
        mdi_->setActiveSubWindow(open);
        return;
    }
    if (row.padre <= 0)
        return;  // a group only holds its rows
    openChild(row.forma, row.descripcion);
}

void TfgenMenu::openChild(const QString& className, const QString& caption)
{
    // A class name the registry does not know is an error in the menu table, and it is shown to
    // the operator.
    const ChildWindowFactory factory = childWindowFactory(className);
    if (!factory) {
        notifier().message(QString("ERROR: La opcion \"%1\" del menu nombra la ventana \"%2\", que no existe en "
                                   "esta version. Revise la tabla MENU.")
                               .arg(caption, className),
                           Notifier::Kind::Error);
        return;
    }
    QWidget* child = nullptr;
    try {
        // Created without a parent, because addSubWindow adopts it below. A thrown AppError is
        // shown and nothing opens.
        child = factory(nullptr);
    } catch (const AppError& e) {
        notifier().message(e.message(), Notifier::Kind::Error);
        return;
    }
    if (!child)
        return;  // the window said why it does not open
    // The object name is what Existefrm later matches. The size is kept so the sub-window can be
    // sized to the child's own size below.
    child->setObjectName(className);
    const QSize designed = child->size();
    QMdiSubWindow* sub = mdi_->addSubWindow(child);
    // Closing deletes the sub-window, which emits destroyed and runs the cleanup connected below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(standardIcon(QStyle::SP_FileDialogDetailedView));
    // Each child's own "close" key would make Ctrl+F4 ambiguous once two are open; the main
    // window's one closes the active child.
    for (QAction* a : sub->systemMenu()->actions())
        if (a->shortcuts().contains(QKeySequence("Ctrl+F4")))
            a->setShortcuts({});
    // A MasterWindow reports its own closing; for any other child the cleanup runs when its
    // sub-window is destroyed, with no window to pass.
    if (auto* master = qobject_cast<MasterWindow*>(child))
        connect(master, &MasterWindow::closing, this, &TfgenMenu::CerrarMDIChild);
    else
        connect(sub, &QObject::destroyed, this, [this] { CerrarMDIChild(nullptr); });
    // With the last window closed the keys go back to the menu, where the next choice is made.
    connect(sub, &QObject::destroyed, this, [this] {
        // A zero-delay timer runs the check on the next event-loop turn, after the MDI area has
        // dropped the destroyed window from its list.
        QTimer::singleShot(0, this, [this] {
            if (mdi_->subWindowList().isEmpty())
                tree_->setFocus();
        });
    });
    sub->show();
    // The window's own size plus its frame, within the free area.
    const QSize frame = sub->size() - child->size();
    const QSize area = mdi_->viewport()->size();
    sub->resize((designed + frame).boundedTo(area));
    // Cascaded windows must still open whole inside the area.
    sub->move(qBound(0, sub->x(), qMax(0, area.width() - sub->width())),
              qBound(0, sub->y(), qMax(0, area.height() - sub->height())));
    mdi_->setActiveSubWindow(sub);
    rebuildWindowList();
}

void TfgenMenu::openTutorial()
{
    // The guide is looked for in gRutaSistema. A missing file and a file with no program to open
    // it give different messages.
    const QString path = QDir(gRutaSistema).filePath("TutorialQZKAV.pdf");
    if (!QFile::exists(path)) {
        notifier().message(QString("ERROR: No se encontro la guia del usuario \"%1\".").arg(path),
                           Notifier::Kind::Error);
        return;
    }
    if (!openExternal(QUrl::fromLocalFile(path)))
        notifier().message(QString("ERROR: No hay un programa para abrir \"%1\".").arg(path), Notifier::Kind::Error);
}

void TfgenMenu::CerrarMDIChild(MasterWindow*)
{
    // The window pointer is not used. The report commands are told that a child closed, and the
    // list is rebuilt on the next event-loop turn, once the window is gone.
    reportCommands_->CerrarMDIChild();
    QTimer::singleShot(0, this, &TfgenMenu::rebuildWindowList);
}

Dataset* TfgenMenu::currentDataset() const
{
    QMdiSubWindow* active = mdi_->activeSubWindow();
    auto* master = active ? qobject_cast<MasterWindow*>(active->widget()) : nullptr;
    return master ? master->focusedDataset() : nullptr;
}

void TfgenMenu::watchDataset(Dataset* dataset)
{
    // The same dataset is not connected twice. On a change every connection from the old dataset
    // is cut first, so at most one dataset drives refreshNavigator.
    if (watched_ == dataset)
        return;
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = dataset;
    if (dataset) {
        connect(dataset, &Dataset::stateChanged, this, &TfgenMenu::refreshNavigator);
        connect(dataset, &Dataset::currentChanged, this, &TfgenMenu::refreshNavigator);
        connect(dataset, &Dataset::rowsReset, this, &TfgenMenu::refreshNavigator);
    }
}

void TfgenMenu::refreshNavigator()
{
    Dataset* d = currentDataset();
    watchDataset(d);
    // Each action's enabled state comes from NavigatorCommands::enabled, which also receives the
    // null dataset when no master window is active.
    for (auto it = navigator_.cbegin(); it != navigator_.cend(); ++it)
        it.value()->setEnabled(NavigatorCommands::enabled(d, it.key()));
}

void TfgenMenu::runNavigator(NavigatorCommands::Command c)
{
    QMdiSubWindow* active = mdi_->activeSubWindow();
    auto* master = active ? qobject_cast<MasterWindow*>(active->widget()) : nullptr;
    if (!master)
        return;
    Dataset* dataset = master->focusedDataset();
    // execute gets the master's editor commit and its field focusing as callbacks; after a
    // successful insert, focus goes to the first field of the dataset.
    const bool ran = NavigatorCommands::execute(
        dataset, c, [master] { return master->commitEditors(); },
        [master, dataset](const QString& field) { master->focusField(dataset, field); });
    if (ran && c == NavigatorCommands::Command::Insert)
        master->focusFirstField(dataset);
    // Refreshed at once, since the command may have changed the dataset's state.
    refreshNavigator();
}

void TfgenMenu::SetColorScheme(const QString& name)
{
    ::SetColorScheme(name);
    if (QAction* a = findChild<QAction*>("skin:" + name))
        a->setChecked(true);
    statusBar()->update();
}

void TfgenMenu::toggleMinimizedRibbon()
{
    // While the entry reads "Minimizar Menu Principal" the ribbon is at full size, so this click
    // minimizes it.
    const bool minimize = minimize_->text() == "Minimizar Menu Principal";
    for (RibbonGroup* g : groups_)
        g->setMinimized(minimize);
    minimize_->setText(minimize ? "Maximizar Menu Principal" : "Minimizar Menu Principal");
}

void TfgenMenu::tick()
{
    clock_->setText(QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm:ss"));
    // Comparing counts catches children opened or closed by any path; only the number of windows
    // is compared.
    if (mdi_->subWindowList().size() != listedWindows_)
        rebuildWindowList();
}

void TfgenMenu::rebuildWindowList()
{
    windowList_->clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    for (QMdiSubWindow* w : windows) {
        if (!w->widget())
            continue;
        auto* item = new QListWidgetItem(standardIcon(QStyle::SP_TitleBarNormalButton), w->widget()->windowTitle());
        // Items carry the widget's object name, which the double-click handler turns back into a
        // window through childWindow.
        item->setData(Qt::UserRole, w->widget()->objectName());
        windowList_->addItem(item);
    }
    // Counts every sub-window, including any without a widget, so the figure matches what tick
    // compares.
    listedWindows_ = static_cast<int>(windows.size());
}

void TfgenMenu::arrange(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // Each window is shown normal first, so minimized or maximized windows take the new
        // geometry.
        windows[i]->showNormal();
        if (orientation == Qt::Horizontal)
            windows[i]->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        else
            windows[i]->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    }
}

void TfgenMenu::closeEvent(QCloseEvent* event)
{
    // A window shown over this one (the transaction window) closes first, asking about its work.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        event->ignore();
        modal->close();
        return;
    }
    // Each child may refuse to close, and any window still listed afterwards cancels closing the
    // main window.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore();  // a child kept its unsaved changes
        return;
    }
    try {
        // The skin is saved only once every child has closed. A failed save is shown only as a
        // warning and does not stop the close.
        writeStyle(gRutaSistema, gEstilo);
    } catch (const AppError& e) {
        notifier().message(e.message(), Notifier::Kind::Warning);
    }
    QMainWindow::closeEvent(event);
}

/*
 * Links a grid's header to the layout file kept by GridLayouts. headerLayout and applyHeaderLayout
 * turn header state into a list of ColumnLayout and back. LayoutMenu owns its GridLayouts, builds
 * the menu and keeps the radio entries in step with the file: the data of each entry is its line
 * number, so after a deletion the whole list is rebuilt from the file. Every command runs through
 * run(), which turns an AppError into an error message instead of letting it leave the slot.
 */
#include "LayoutMenu.h"

#include "Errors.h"
#include "Notifier.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QKeyEvent>
#include <QFile>
#include <QHeaderView>

QVector<ColumnLayout> headerLayout(const QHeaderView& header, const std::function<QString(int)>& fieldOf,
                                   const std::function<int(int)>& groupOf)
{
    // The vector is sized first and filled by visual index, so entries come out in screen order;
    // for example, logical column 0 shown third lands in layout[2] with index 2.
    QVector<ColumnLayout> layout(header.count());
    for (int logical = 0; logical < header.count(); ++logical) {
        const int visual = header.visualIndex(logical);
        layout[visual] = {visual, fieldOf(logical), groupOf(logical), !header.isSectionHidden(logical)};
    }
    return layout;
}

void applyHeaderLayout(QHeaderView& header, const LayoutLine& layout, const std::function<int(const QString&)>& columnOf)
{
    for (const ColumnLayout& c : layout.columns) {
        const int logical = columnOf(c.name);
        if (logical < 0)
            continue;  // a column this grid no longer has
        // The clamp sends a saved position past this grid's last column to the end; for example,
        // index 9 on a five-column header becomes 4.
        const int to = std::min(c.index, header.count() - 1);
        header.moveSection(header.visualIndex(logical), to);
        header.setSectionHidden(logical, !c.visible);
    }
}

LayoutMenu::LayoutMenu(QWidget* owner, const QString& programFolder, const QString& formName,
                       const QString& viewName, Grid grid)
    : QObject(owner), grid_(std::move(grid)),
      layouts_(std::make_unique<GridLayouts>(programFolder, formName, viewName))
{
    menu_ = new QMenu(owner);
    const QString picture = programFolder + "/ImgGrid.bmp";
    // The icon is set only when this file exists in the program folder.
    const bool withPictures = QFile::exists(picture);
    auto addCommand = [&](const QString& caption, void (LayoutMenu::*slot)()) {
        // Each command calls its member function through the pointer inside run, so a failure in
        // any of the three becomes a message.
        QAction* a = menu_->addAction(caption, this, [this, slot] { run([this, slot] { (this->*slot)(); }); });
        if (withPictures)
            a->setIcon(QIcon(picture));
    };
    addCommand("Agregar Vista Actual", &LayoutMenu::agregarVistaActual);
    addCommand("Actualizar Vista Seleccionada", &LayoutMenu::actualizarVistaSeleccionada);
    addCommand("Eliminar Vista Seleccionada", &LayoutMenu::eliminarVistaSeleccionada);
    menu_->addSection("Vistas del Reporte");
    radio_ = new QActionGroup(this);
    radio_->setExclusive(true);
    // "Vista Original" is the layout the grid was built with, never whatever is on screen
    // when the list is rebuilt. The saved layouts are offered from the start.
    designLayout_ = grid_.current();
    // Entry 0 is checked at start.
    run([this] { fillRadioList(layouts_->rebuild(designLayout_), 0); });
}

void LayoutMenu::attachTo(QWidget* widget)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { menu_->popup(widget->mapToGlobal(at)); });
}

void LayoutMenu::attachKeysTo(QAbstractItemView* view) { view->installEventFilter(this); }

bool LayoutMenu::eventFilter(QObject* watched, QEvent* event)
{
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
    const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10)
        return QObject::eventFilter(watched, event);
    const QRect cell = view->visualRect(view->currentIndex());
    // With no current cell the menu opens at the viewport's top-left corner; returning true keeps
    // the key from the view.
    const QPoint at = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
    menu_->popup(view->viewport()->mapToGlobal(at));
    return true;
}

void LayoutMenu::run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const AppError& e) {
        // Only AppError is caught; any other exception still propagates.
        notifier().message(e.message(), Notifier::Kind::Error);
    }
}

QStringList LayoutMenu::radioEntries() const
{
    QStringList names;
    for (const QAction* a : radio_->actions())
        names << a->text();
    return names;
}

int LayoutMenu::selectedLayout() const
{
    const QAction* checked = radio_->checkedAction();
    // Gives -1 when no entry is checked, and that value is passed on to GridLayouts as it is.
    return checked ? checked->data().toInt() : -1;
}

void LayoutMenu::addRadioEntry(const QString& name, int line)
{
    QAction* a = menu_->addAction(name);
    a->setCheckable(true);
    a->setData(line);
    radio_->addAction(a);
    connect(a, &QAction::triggered, this, [this, line] { run([this, line] { applyLayout(line); }); });
}

void LayoutMenu::fillRadioList(const QStringList& names, int selected)
{
    // Each entry leaves both the group and the menu and is deleted later by the event loop; the
    // new entries then take line numbers 0, 1, 2 … in the order of `names`.
    for (QAction* a : radio_->actions()) {
        radio_->removeAction(a);
        menu_->removeAction(a);
        a->deleteLater();
    }
    for (int i = 0; i < names.size(); ++i)
        addRadioEntry(names[i], i);
    // A selection outside the list leaves nothing checked.
    if (selected >= 0 && selected < radio_->actions().size())
        radio_->actions()[selected]->setChecked(true);
}

void LayoutMenu::agregarVistaActual()
{
    const std::optional<int> line = layouts_->agregarVistaActual(designLayout_, grid_.current());
    if (!line)
        return;
    // The entry shows the stored line's text before its first '|'; it is added last, so the last
    // radio action is the new one and gets checked.
    addRadioEntry(layouts_->lines()[*line].section('|', 0, 0), *line);
    radio_->actions().last()->setChecked(true);
}

void LayoutMenu::actualizarVistaSeleccionada()
{
    // The boolean result is not used, and the selection stays as it was.
    layouts_->actualizarVistaSeleccionada(selectedLayout(), grid_.current());
}

void LayoutMenu::eliminarVistaSeleccionada()
{
    if (layouts_->eliminarVistaSeleccionada(selectedLayout())) {
        // Removing a line shifts the numbers of the lines after it, so the list is rebuilt from
        // the file rather than patched, and then the original layout is applied and checked.
        fillRadioList(layouts_->rebuild(designLayout_), 0);
        applyLayout(0);
    }
}

void LayoutMenu::applyLayout(int line)
{
    const std::optional<LayoutLine> layout = layouts_->layout(line);
    if (!layout)
        return;
    grid_.apply(*layout);
    if (line < radio_->actions().size())
        radio_->actions()[line]->setChecked(true);
}

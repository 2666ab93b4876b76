#include "TcxGridOrsin.h"

#include "Notifier.h"

#include <QActionGroup>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

TcxGridOrsin::TcxGridOrsin(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt,
                           const QString& programFolder, const QString& formName, const QString& viewName,
                           QWidget* parent)
    : DataGrid(dataset, columns, filterPrompt, parent),
      layouts_(std::make_unique<GridLayouts>(programFolder, formName, viewName))
{
    view()->horizontalHeader()->setSectionsMovable(true);
    menu_ = new QMenu(this);
    const QString picture = programFolder + "/ImgGrid.bmp";
    const bool withPictures = QFile::exists(picture);
    auto addCommand = [&](const QString& caption, void (TcxGridOrsin::*slot)()) {
        QAction* a = menu_->addAction(caption, this, [this, slot] { run([this, slot] { (this->*slot)(); }); });
        if (withPictures)
            a->setIcon(QIcon(picture));
        return a;
    };
    addCommand("Agregar Vista Actual", &TcxGridOrsin::agregarVistaActual);
    addCommand("Actualizar Vista Seleccionada", &TcxGridOrsin::actualizarVistaSeleccionada);
    addCommand("Eliminar Vista Seleccionada", &TcxGridOrsin::eliminarVistaSeleccionada);
    separator_ = menu_->addSection("Vistas del Reporte");
    radio_ = new QActionGroup(this);
    radio_->setExclusive(true);

    for (QWidget* w : {static_cast<QWidget*>(view()->viewport()), static_cast<QWidget*>(view()->horizontalHeader())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { menu_->popup(w->mapToGlobal(at)); });
    }
    // "Vista Original" is the layout the grid was built with, never whatever is on screen
    // when the list is rebuilt. The saved layouts are offered from the start.
    designLayout_ = currentLayout();
    run([this] { fillRadioList(layouts_->rebuild(designLayout_), 0); });
}

void TcxGridOrsin::run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const AppError& e) {
        notifier().message(e.message(), Notifier::Kind::Error);
    }
}

QVector<ColumnLayout> TcxGridOrsin::currentLayout() const
{
    QVector<ColumnLayout> layout(model()->columnCount());
    const QHeaderView* header = view()->horizontalHeader();
    for (int logical = 0; logical < model()->columnCount(); ++logical) {
        const int visual = header->visualIndex(logical);
        layout[visual] = {visual, model()->column(logical).field, -1, !header->isSectionHidden(logical)};
    }
    return layout;
}

QStringList TcxGridOrsin::radioEntries() const
{
    QStringList names;
    for (const QAction* a : radio_->actions())
        names << a->text();
    return names;
}

int TcxGridOrsin::selectedLayout() const
{
    const QAction* checked = radio_->checkedAction();
    return checked ? checked->data().toInt() : -1;
}

void TcxGridOrsin::addRadioEntry(const QString& name, int line)
{
    QAction* a = menu_->addAction(name);
    a->setCheckable(true);
    a->setData(line);
    radio_->addAction(a);
    connect(a, &QAction::triggered, this, [this, line] { run([this, line] { applyLayout(line); }); });
}

void TcxGridOrsin::fillRadioList(const QStringList& names, int selected)
{
    for (QAction* a : radio_->actions()) {
        radio_->removeAction(a);
        menu_->removeAction(a);
        a->deleteLater();
    }
    for (int i = 0; i < names.size(); ++i)
        addRadioEntry(names[i], i);
    if (selected >= 0 && selected < radio_->actions().size())
        radio_->actions()[selected]->setChecked(true);
}

void TcxGridOrsin::agregarVistaActual()
{
    const std::optional<int> line = layouts_->agregarVistaActual(designLayout_, currentLayout());
    if (!line)
        return;
    addRadioEntry(layouts_->lines()[*line].section('|', 0, 0), *line);
    radio_->actions().last()->setChecked(true);
}

void TcxGridOrsin::actualizarVistaSeleccionada()
{
    layouts_->actualizarVistaSeleccionada(selectedLayout(), currentLayout());
}

void TcxGridOrsin::eliminarVistaSeleccionada()
{
    if (layouts_->eliminarVistaSeleccionada(selectedLayout())) {
        fillRadioList(layouts_->rebuild(designLayout_), 0);
        applyLayout(0);
    }
}

void TcxGridOrsin::applyLayout(int line)
{
    const std::optional<LayoutLine> layout = layouts_->layout(line);
    if (!layout)
        return;
    QHeaderView* header = view()->horizontalHeader();
    for (const ColumnLayout& c : layout->columns) {
        const int logical = model()->columnOf(c.name);
        if (logical < 0)
            continue;  // a column this grid no longer has
        const int to = std::min(c.index, header->count() - 1);
        header->moveSection(header->visualIndex(logical), to);
        header->setSectionHidden(logical, !c.visible);
    }
    if (line < radio_->actions().size())
        radio_->actions()[line]->setChecked(true);
}

#pragma once
// The pop-up menu of a grid with saved column layouts: "Agregar Vista Actual",
// "Actualizar Vista Seleccionada", "Eliminar Vista Seleccionada", and under "Vistas del
// Reporte" a radio list of the layouts. The grid says how to read and apply a layout.
#include "GridLayouts.h"

#include <QMenu>
#include <functional>
#include <memory>

class QAbstractItemView;
class QActionGroup;
class QHeaderView;

// The layout of the columns under `header`: position, field (`fieldOf` a logical column),
// group index (`groupOf`, -1 when not grouped) and visibility, in the order on screen.
QVector<ColumnLayout> headerLayout(const QHeaderView& header, const std::function<QString(int)>& fieldOf,
                                   const std::function<int(int)>& groupOf);
// Moves and shows or hides the sections of `header` as `layout` says; `columnOf` finds a
// field's logical column (-1 for a column the grid no longer has, which is skipped).
void applyHeaderLayout(QHeaderView& header, const LayoutLine& layout, const std::function<int(const QString&)>& columnOf);

class LayoutMenu : public QObject {
    Q_OBJECT
public:
    struct Grid {
        std::function<QVector<ColumnLayout>()> current;
        std::function<void(const LayoutLine&)> apply;
    };

    // `formName` + `viewName` name the layouts file in "GridView" under `programFolder`.
    LayoutMenu(QWidget* owner, const QString& programFolder, const QString& formName, const QString& viewName,
               Grid grid);

    // Opens the menu on a right click or the menu key on these widgets.
    void attachTo(QWidget* widget);
    // Opens the menu with the menu key or Shift+F10 while `view` has the focus, at its
    // current cell.
    void attachKeysTo(QAbstractItemView* view);
    GridLayouts& layouts() { return *layouts_; }
    QMenu* menu() const { return menu_; }
    QStringList radioEntries() const;
    int selectedLayout() const;

    void agregarVistaActual();
    void actualizarVistaSeleccionada();
    void eliminarVistaSeleccionada();
    // Applies a saved layout at once and selects its radio entry.
    void applyLayout(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRadioList(const QStringList& names, int selected);
    void addRadioEntry(const QString& name, int line);
    void run(const std::function<void()>& command);

    Grid grid_;
    std::unique_ptr<GridLayouts> layouts_;
    QVector<ColumnLayout> designLayout_;  // what "Vista Original" always stands for
    QMenu* menu_;
    QActionGroup* radio_;
};

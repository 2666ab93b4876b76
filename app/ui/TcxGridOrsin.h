#pragma once
// A grid whose pop-up menu saves, updates, deletes and applies named column layouts.
#include "DataGrid.h"
#include "GridLayouts.h"

#include <QMenu>
#include <memory>

class QActionGroup;

class TcxGridOrsin : public DataGrid {
    Q_OBJECT
public:
    // `formName` + `viewName` name the layouts file in "GridView" under `programFolder`.
    TcxGridOrsin(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt,
                 const QString& programFolder, const QString& formName, const QString& viewName,
                 QWidget* parent = nullptr);

    GridLayouts& layouts() { return *layouts_; }
    QMenu* popupMenu() const { return menu_; }
    // The layout of the view as it is now.
    QVector<ColumnLayout> currentLayout() const;
    QStringList radioEntries() const;
    int selectedLayout() const;

    void agregarVistaActual();
    void actualizarVistaSeleccionada();
    void eliminarVistaSeleccionada();
    // Applies a saved layout at once and selects its radio entry.
    void applyLayout(int line);

private:
    void fillRadioList(const QStringList& names, int selected);
    void addRadioEntry(const QString& name, int line);
    void run(const std::function<void()>& command);

    std::unique_ptr<GridLayouts> layouts_;
    QVector<ColumnLayout> designLayout_;  // what "Vista Original" always stands for
    QMenu* menu_;
    QActionGroup* radio_;
    QAction* separator_;
};

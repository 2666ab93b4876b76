#pragma once
// A grid whose pop-up menu saves, updates, deletes and applies named column layouts.
#include "DataGrid.h"
#include "LayoutMenu.h"

class TcxGridOrsin : public DataGrid {
    Q_OBJECT
public:
    // `formName` + `viewName` name the layouts file in "GridView" under `programFolder`.
    TcxGridOrsin(Dataset* dataset, const QVector<DatasetColumn>& columns, const QString& filterPrompt,
                 const QString& programFolder, const QString& formName, const QString& viewName,
                 QWidget* parent = nullptr);

    GridLayouts& layouts() { return layoutMenu_->layouts(); }
    QMenu* popupMenu() const { return layoutMenu_->menu(); }
    // The layout of the view as it is now.
    QVector<ColumnLayout> currentLayout() const;
    QStringList radioEntries() const { return layoutMenu_->radioEntries(); }
    int selectedLayout() const { return layoutMenu_->selectedLayout(); }

    void agregarVistaActual() { layoutMenu_->agregarVistaActual(); }
    void actualizarVistaSeleccionada() { layoutMenu_->actualizarVistaSeleccionada(); }
    void eliminarVistaSeleccionada() { layoutMenu_->eliminarVistaSeleccionada(); }
    // Applies a saved layout at once and selects its radio entry.
    void applyLayout(int line) { layoutMenu_->applyLayout(line); }

private:
    LayoutMenu* layoutMenu_;
};

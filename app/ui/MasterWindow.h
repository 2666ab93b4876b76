#pragma once
// What every master data window shares: its class name and caption, the grids and
// forms bound to the shared tables, the dataset the record commands act on (the one of
// the grid or form holding the focus), "Buscar" (F1) where a window offers it, and the
// calls to the main window when it is activated or closed.
#include "DataGrid.h"
#include "FieldBinder.h"

#include <QWidget>

class MasterWindow : public QWidget {
    Q_OBJECT
public:
    MasterWindow(const QString& className, const QString& caption, Dataset* primary, QWidget* parent = nullptr);

    QString className() const { return objectName(); }
    Dataset* primaryDataset() const { return primary_; }
    // The dataset of the grid or form that holds the focus; the primary one otherwise.
    Dataset* focusedDataset() const;
    // Stores what the operator is still typing in any grid or form of the window.
    bool commitEditors();
    // The cursor to the first field of a dataset's form or grid ("Nuevo"), or to one field
    // (the one a refusal names).
    void focusFirstField(Dataset* dataset);
    void focusField(Dataset* dataset, const QString& field);
    // "Buscar" (F1): windows with a look-up override it.
    virtual bool hasBuscar() const { return false; }
    virtual void buscar() {}

    const QVector<DataGrid*>& grids() const { return grids_; }
    const QVector<FieldBinder*>& binders() const { return binders_; }

signals:
    void closing(MasterWindow* window);

protected:
    DataGrid* addGrid(Dataset* dataset, const QVector<DatasetColumn>& columns,
                      const QString& filterPrompt = "Ingresar Aquí, para definir filtros.");
    void adoptGrid(DataGrid* grid);
    // Moves the primary table to the row a look-up chose.
    void locateChosen(const QString& keyField, const QVariant& key);
    FieldBinder* addBinder(Dataset* dataset);
    void closeEvent(QCloseEvent* event) override;

private:
    Dataset* primary_;
    QVector<DataGrid*> grids_;
    QVector<FieldBinder*> binders_;
};

// The key -> text list of a table, for look-up columns and lists.
Choices choicesOf(Dataset* table, const QString& keyField, const QString& textField);

#pragma once
// The product window: the form of the current product, and below it the grid of all
// products with saved layouts.
#include "MasterWindow.h"

class QComboBox;
class TcxGridOrsin;
class TdmGeneral;

// What a product code may hold: A-Z, 0-9, "/", "-".
bool productCodeAccepts(const QString& text);

class TfrmProducto : public MasterWindow {
    Q_OBJECT
public:
    TfrmProducto(TdmGeneral& dm, QWidget* parent = nullptr);
    bool hasBuscar() const override { return true; }
    void buscar() override;
    TcxGridOrsin* grid() const { return grid_; }

private:
    void refreshSubgroups();

    TdmGeneral& dm_;
    FieldBinder* binder_;
    QComboBox* subgroups_;
    TcxGridOrsin* grid_;
};

#pragma once
// The master windows with a form: the company settings and the customers.
#include "MasterWindow.h"

class QFormLayout;
class QGroupBox;
class TdmGeneral;

// Adds labelled editors bound to one dataset into a form layout; the label also becomes
// the field's caption in messages.
class FormBuilder {
public:
    FormBuilder(FieldBinder* binder, QFormLayout* layout) : binder_(binder), layout_(layout) {}
    QLineEdit* text(const QString& label, const QString& field, const QString& format = {});
    // A typed secret: written to the field, never shown from it.
    QLineEdit* secret(const QString& label, const QString& field);
    QComboBox* choice(const QString& label, const QString& field, const Choices& choices, bool editable = false);
    QCheckBox* check(const QString& label, const QString& field, bool tristate = false);
    QPlainTextEdit* memo(const QString& label, const QString& field);

private:
    void caption(const QString& label, const QString& field);
    FieldBinder* binder_;
    QFormLayout* layout_;
};

class TfrmEmpresa : public MasterWindow {
    Q_OBJECT
public:
    TfrmEmpresa(TdmGeneral& dm, QWidget* parent = nullptr);
};

class TfrmCliente : public MasterWindow {
    Q_OBJECT
public:
    TfrmCliente(TdmGeneral& dm, QWidget* parent = nullptr);
    bool hasBuscar() const override { return true; }
    void buscar() override;

private:
    FieldBinder* binder_;
};

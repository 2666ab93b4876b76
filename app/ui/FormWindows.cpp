/*
 * Builds the company-settings and customer windows from labelled editors. FormBuilder makes each
 * editor, adds it to the form under its label, gives the label to the dataset as the field's
 * caption and binds the editor through the window's FieldBinder, which then moves values between
 * editor and dataset. The customer window also refills its classifier list when that table is
 * reset or gains a row, and its search moves to the chosen customer.
 */
#include "FormWindows.h"

#include "TConsultaIBX.h"
#include "TdmGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

void FormBuilder::caption(const QString& label, const QString& field)
{
    binder_->dataset()->setFieldCaption(field, label);
}

QLineEdit* FormBuilder::text(const QString& label, const QString& field, const QString& format)
{
    auto* editor = new QLineEdit;
    // Each builder method names its editor after the field.
    editor->setObjectName(field);
    layout_->addRow(label, editor);
    caption(label, field);
    binder_->bindText(editor, field, format);
    // A format is given for numeric fields, so their text is aligned to the right.
    if (!format.isEmpty())
        editor->setAlignment(Qt::AlignRight);
    return editor;
}

QLineEdit* FormBuilder::secret(const QString& label, const QString& field)
{
    auto* editor = new QLineEdit;
    editor->setObjectName(field);
    // Typed characters are masked; bindWriteOnly keeps the stored value out of the editor.
    editor->setEchoMode(QLineEdit::Password);
    layout_->addRow(label, editor);
    caption(label, field);
    binder_->bindWriteOnly(editor, field);
    return editor;
}

QComboBox* FormBuilder::choice(const QString& label, const QString& field, const Choices& choices, bool editable)
{
    auto* combo = new QComboBox;
    combo->setObjectName(field);
    combo->setEditable(editable);
    layout_->addRow(label, combo);
    caption(label, field);
    binder_->bindChoice(combo, field, choices);
    return combo;
}

QCheckBox* FormBuilder::check(const QString& label, const QString& field, bool tristate)
{
    auto* box = new QCheckBox(label);
    box->setObjectName(field);
    box->setTristate(tristate);
    // The box shows its own label, so the form row gets none.
    layout_->addRow(QString(), box);
    caption(label, field);
    binder_->bindCheck(box, field);
    return box;
}

QPlainTextEdit* FormBuilder::memo(const QString& label, const QString& field)
{
    auto* editor = new QPlainTextEdit;
    editor->setObjectName(field);
    // Tab moves to the next editor instead of typing a tab character into the text.
    editor->setTabChangesFocus(true);
    layout_->addRow(label, editor);
    caption(label, field);
    binder_->bindMemo(editor, field);
    return editor;
}

namespace {
Choices printerModels(TdmGeneral& dm)
{
    Choices models;
    // The key is the printer model's id, the shown text its description.
    for (const PrinterModel& m : dm.qryImpresoras())
        models.push_back({m.id, m.descripcion});
    return models;
}

Choices serialPorts()
{
    Choices ports;
    // COM1 to COM10, each stored and shown as the same text.
    for (int n = 1; n <= 10; ++n)
        ports.push_back({QString("COM%1").arg(n), QString("COM%1").arg(n)});
    return ports;
}
}

TfrmEmpresa::TfrmEmpresa(TdmGeneral& dm, QWidget* parent) : MasterWindow("TfrmEmpresa", "Empresa", dm.tbEmpresa, parent)
{
    auto* group = new QGroupBox("Configuracion General", this);
    auto* form = new QFormLayout(group);
    FormBuilder f(addBinder(dm.tbEmpresa), form);
    // Editable, so a port outside COM1..COM10 can be typed and is stored as typed.
    f.choice("Puerto de Impresora", "PUERTOPRINTER", serialPorts(), true);
    // Both password fields are typed, never filled from the row: the current one to allow
    // the change, a new one in clear into CLAVEACCESO, which the data module keeps as a hash.
    f.secret("Password", "CLAVEACCESO2");
    f.secret("Nueva Password", "CLAVEACCESO")->setPlaceholderText("Dejar en blanco para conservar la actual");
    f.text("Conexión", "CONECCION");
    f.text("Empresa", "RAZONSOCIAL");
    f.check("Aplica Vuelto", "FLAGVUELDO");
    f.text("Parametros", "ACTIVACION");
    f.choice("Modelo", "IDIMPRESORA", printerModels(dm));
    f.text("Numero de Copias", "NUMCOPIAS");
    f.check("Flag Copia", "FLAGCOPIAAUTOMATICA");
    f.check("Activar 3 Digitos para Precio. Solo Bixolon Flag 21", "FLAGTRESDECIMALES");
    f.check("Autocompletar datos en Mov. de FV/NC", "FLAGFACTURACIONRAPIDA");
    f.check("QB Planilla", "FLAGQBCHEQUEPLANILLA");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(group);
    layout->addStretch();
    resize(560, 520);
}

TfrmCliente::TfrmCliente(TdmGeneral& dm, QWidget* parent) : MasterWindow("TfrmCliente", "Cliente", dm.tbCliente, parent)
{
    auto* group = new QGroupBox("Datos Generales", this);
    auto* form = new QFormLayout(group);
    // Kept in a member because the refresh lambdas and buscar use it after construction.
    binder_ = addBinder(dm.tbCliente);
    FormBuilder f(binder_, form);
    f.text("Identificacion", "IDT");
    f.text("Nombre Comercial", "NOMBRE");
    f.text("Razon Social", "RAZONSOCIAL");
    f.text("Direccion", "DIRECCION");
    f.text("Telefono", "TELEFONO");
    f.text("eMail", "EMAIL");
    QComboBox* classes = f.choice("Clasificador", "IDCLASIFICACIONCLIENTE",
                                  choicesOf(dm.tbClasificacionCliente, "IDCLASIFICACIONCLIENTE", "DESCRIPCION"));
    // Classes added in their own window show up here without reopening.
    connect(dm.tbClasificacionCliente, &Dataset::rowsReset, classes, [this, classes, &dm] {
        binder_->setChoices(classes, choicesOf(dm.tbClasificacionCliente, "IDCLASIFICACIONCLIENTE", "DESCRIPCION"));
    });
    connect(dm.tbClasificacionCliente, &Dataset::rowInserted, classes, [this, classes, &dm] {
        binder_->setChoices(classes, choicesOf(dm.tbClasificacionCliente, "IDCLASIFICACIONCLIENTE", "DESCRIPCION"));
    });

    auto* notesBox = new QGroupBox("Observaciones", this);
    auto* notes = new QPlainTextEdit(notesBox);
    notes->setObjectName("OBSERVACION");
    notes->setTabChangesFocus(true);
    (new QVBoxLayout(notesBox))->addWidget(notes);
    // Bound directly instead of through FormBuilder, so it sits in its own box and no caption is
    // set for OBSERVACION.
    binder_->bindMemo(notes, "OBSERVACION");

    auto* find = new QPushButton("Buscar (F1)", this);
    find->setObjectName("Buscar");
    connect(find, &QPushButton::clicked, this, &TfrmCliente::buscar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(group);
    // Stretch factor 1 gives the notes box any extra height of the window.
    layout->addWidget(notesBox, 1);
    layout->addWidget(find, 0, Qt::AlignRight);
    resize(560, 480);
}

void TfrmCliente::buscar()
{
    // An empty result or an invalid key means no customer was chosen, and the current row stays.
    const std::optional<QVariant> key = consCliente().execute(this);
    if (key && key->isValid())
        locateChosen("IDCLIENTE", *key);
}

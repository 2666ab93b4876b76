/*
 * Builds the product child window: a form bound to tbProducto, a tax box, a search button and a
 * read-only grid of all products over the same dataset. Product codes are checked twice:
 * ProductCodeValidator upper-cases and filters keystrokes in the code field, while the
 * dataset-level field validator rejects any other code that breaks the same pattern. The subgroup
 * choice list depends on the product's IDAGRUPADOR, so refreshSubgroups reloads it whenever the
 * current record moves or that field changes.
 */
#include "TfrmProducto.h"

#include "FormWindows.h"
#include "Globals.h"
#include "TConsultaIBX.h"
#include "TcxGridOrsin.h"
#include "TdmGeneral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>
#include <QVBoxLayout>

namespace {
const QRegularExpression& codePattern()
{
    // The star lets an empty code match as well, so clearing the field is not blocked here;
    // "AB/12-3" matches, "AB 12" fails on the space.
    static const QRegularExpression pattern("^[A-Z0-9/\\-]*$");
    return pattern;
}

// Letters become capitals as they are typed; any other character a code cannot hold is not taken.
class ProductCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Upper-casing before the check turns a typed "ab-1" into "AB-1", which is Acceptable; a
        // typed space gives Invalid, and the line edit refuses that keystroke.
        input = input.toUpper();
        return productCodeAccepts(input) ? Acceptable : Invalid;
    }
};

Choices subgroupsOf(TdmGeneral& dm, const QVariant& group)
{
    Choices choices;
    QSqlQuery q = dm.DbPrincipal.exec(
        "SELECT IDSUBAGRUPADOR, DESCRIPCION FROM SUBAGRUPADOR WHERE IDAGRUPADOR = ? ORDER BY IDSUBAGRUPADOR",
        {group.isNull() ? QVariant(0) : group});
    while (Database::next(q))
        choices.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return choices;
}

Choices allSubgroups(TdmGeneral& dm)
{
    Choices choices;
    // Unfiltered on purpose for the grid lookup: every row can show its subgroup caption, whatever
    // group that row has.
    QSqlQuery q = dm.DbPrincipal.exec("SELECT IDSUBAGRUPADOR, DESCRIPCION FROM SUBAGRUPADOR");
    while (Database::next(q))
        choices.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    return choices;
}
}

bool productCodeAccepts(const QString& text) { return codePattern().match(text).hasMatch(); }

TfrmProducto::TfrmProducto(TdmGeneral& dm, QWidget* parent)
    : MasterWindow("TfrmProducto", "Producto", dm.tbProducto, parent), dm_(dm)
{
    // Codes typed, pasted or set anywhere keep to the characters printers accept.
    dm.tbProducto->setFieldValidator("CODIGO", [](Dataset&, const QVariant& code) {
        // Throwing makes the dataset refuse the value; the message quotes at most 40 characters of
        // the bad code.
        if (!productCodeAccepts(code.toString()))
            throw AppError(QString("ERROR: El Codigo '%1' tiene caracteres no permitidos. Use solo letras "
                                   "mayusculas A-Z, numeros 0-9, \"/\" y \"-\".")
                               .arg(code.toString().left(40)));
    });

    auto* group = new QGroupBox("Datos Generales", this);
    auto* form = new QFormLayout(group);
    binder_ = addBinder(dm.tbProducto);
    FormBuilder f(binder_, form);
    QLineEdit* code = f.text("Codigo", "CODIGO");
    code->setValidator(new ProductCodeValidator(code));
    // The price shows three decimals only when the company's FLAGTRESDECIMALES is 1, otherwise
    // two.
    f.text("Precio", "PRECIO", dm.tbEmpresa->integer("FLAGTRESDECIMALES") == 1 ? "0.000" : "0.00");
    f.text("Descripcion", "DESCRIPCION");
    f.text("Costo", "COSTO", "0.00");
    f.choice("Agrupador", "IDAGRUPADOR", choicesOf(dm.tbAgrupador, "IDAGRUPADOR", "DESCRIPCION"));
    // Starts empty; the real list depends on the current group and is filled by refreshSubgroups.
    subgroups_ = f.choice("SubAgrupador", "IDSUBAGRUPADOR", {});
    f.check("Flag Producto", "FLAGPRODUCTO", true);
    // Moving to another product changes its group, so the subgroup list must follow.
    connect(dm.tbProducto, &Dataset::currentChanged, this, &TfrmProducto::refreshSubgroups);
    connect(dm.tbProducto, &Dataset::fieldChanged, this, [this](const QString& field) {
        if (field == "IDAGRUPADOR")
            refreshSubgroups();
    });

    auto* taxBox = new QGroupBox("Impuesto", this);
    auto* taxForm = new QFormLayout(taxBox);
    FormBuilder(binder_, taxForm).choice("Impuesto", "IDARANCEL", choicesOf(dm.tbArancel, "IDARANCEL", "DESCRIPCION"));

    auto* find = new QPushButton("Buscar (F1)", this);
    find->setObjectName("Buscar");
    connect(find, &QPushButton::clicked, this, &TfrmProducto::buscar);

    // Maps the stored FLAGPRODUCTO values to captions: 1 product, 0 service, 2 undefined.
    const Choices kinds{{1, "Producto"}, {0, "Servicio"}, {2, "Indefinido"}};
    grid_ = new TcxGridOrsin(
        dm.tbProducto,
        {DatasetColumn::number("IDPRODUCTO", "idInterno", "0", 70).readOnlyColumn(),
         DatasetColumn::text("CODIGO", "Codigo", 110).readOnlyColumn(),
         DatasetColumn::text("DESCRIPCION", "Descripcion", 220).readOnlyColumn(),
         DatasetColumn::lookup("IDAGRUPADOR", "Agrupador", choicesOf(dm.tbAgrupador, "IDAGRUPADOR", "DESCRIPCION"), 120)
             .readOnlyColumn(),
         DatasetColumn::lookup("IDSUBAGRUPADOR", "SubAgrupador", allSubgroups(dm), 120).readOnlyColumn(),
         DatasetColumn::lookup("IDARANCEL", "Arancel", choicesOf(dm.tbArancel, "IDARANCEL", "DESCRIPCION"), 110)
             .readOnlyColumn(),
         DatasetColumn::lookup("FLAGPRODUCTO", "Prod/Serv", kinds, 80).readOnlyColumn(),
         DatasetColumn::number("PRECIO", "Precio", "#,##0.00", 90).readOnlyColumn(),
         DatasetColumn::number("COSTO", "Costo", "#,##0.00", 90).readOnlyColumn()},
        "Click. Aqui para activar filtros.", gRutaSistema, "frmProducto", "tvProductos", this);
    grid_->setEmptyText("<No hay informacion para mostrar>");
    adoptGrid(grid_);
    // The form holds the captions used in messages; the grid's short headers must not replace them.
    for (const auto& [field, label] : {std::pair{"CODIGO", "Codigo"}, {"DESCRIPCION", "Descripcion"}})
        dm.tbProducto->setFieldCaption(field, label);

    auto* top = new QHBoxLayout;
    top->addWidget(group, 3);
    auto* side = new QVBoxLayout;
    side->addWidget(taxBox);
    side->addStretch();
    side->addWidget(find, 0, Qt::AlignRight);
    top->addLayout(side, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    resize(900, 600);
    // Fills the subgroup list for the record current when the window opens, since no change signal
    // has fired yet.
    refreshSubgroups();
}

void TfrmProducto::refreshSubgroups()
{
    // Reads the group of the current record each time, so a new group choice immediately narrows
    // the subgroup combo.
    binder_->setChoices(subgroups_, subgroupsOf(dm_, dm_.tbProducto->value("IDAGRUPADOR")));
}

void TfrmProducto::buscar()
{
    const std::optional<QVariant> key = consProducto().execute(this);
    // Nothing is located when the query yields no key or an invalid one.
    if (key && key->isValid())
        locateChosen("IDPRODUCTO", *key);
}

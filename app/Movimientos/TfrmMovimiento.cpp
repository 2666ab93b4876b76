/*
 * The transaction window built around MovimientoModel: it lays out the header, footer, lines and
 * payments grids and the buttons, binds the widgets to the model's three datasets, and turns keys
 * and focus moves into model calls. Each action goes through run(), which reports an AppError and
 * then refreshes the button states and totals from the model. Focus entering a grid makes the
 * model store the header, leaving a grid stores or drops the typed row, and leaving a header
 * editor calls leaveField. Enter walks fixed chains of header and footer editors and then opens a
 * new line, while the model's signals move the focus, show the wait message and update the command
 * log.
 */
#include "TfrmMovimiento.h"

#include "CaptureGrid.h"
#include "DatasetModel.h"
#include "DesktopServices.h"
#include "FieldBinder.h"
#include "GridDelegate.h"
#include "Notifier.h"
#include "Settings.h"
#include "TConsultaIBX.h"
#include "TdmGeneral.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using Field = MovimientoModel::Field;

namespace {
// Column 0 of the query is the stored key and column 1 the text shown; an empty result gives an
// empty list.
Choices listOf(const Database& db, const QString& sql)
{
    Choices choices;
    QSqlQuery q = db.exec(sql);
    while (Database::next(q))
        choices.append({q.value(0), q.value(1).toString()});
    return choices;
}

QLabel* amountLabel()
{
    auto* label = new QLabel("0.00");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    label->setFrameShape(QFrame::StyledPanel);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}
}

// prepare gets the model before open(), so whatever it sets on it is in place when open() runs; a
// failing open() is reported and the window is still built around what was opened.
TfrmMovimiento::TfrmMovimiento(TdmGeneral& dm, const std::function<void(MovimientoModel&)>& prepare, QWidget* parent)
    : QDialog(parent), model_(dm)
{
    setWindowTitle("Movimientos");
    setObjectName("TfrmMovimiento");
    // F1: customers and products answer with their code, transactions with their key.
    model_.lookUp = [this](const QString& name) -> std::optional<QVariant> {
        // Any name other than the customer and product look-ups opens the transaction look-up.
        TConsultaIBX lookup = name == "consCliente" ? consCliente()
                              : name == "consProducto" ? consProducto()
                                                       : consMovimiento();
        const std::optional<QVariant> key = lookup.execute(this);
        if (!key || !key->isValid())
            return std::nullopt;
        // Transactions answer with the key the look-up returned, customers and products with the
        // Codigo field of the chosen row.
        return name == "consMovimiento" ? *key : lookup.FieldByName("Codigo");
    };
    if (prepare)
        prepare(model_);
    try {
        model_.open();
    } catch (const AppError& e) {
        reportDatasetFailure(e);
    }

    // header_ must exist before the build functions, which bind their editors through it; it is
    // created after open() so it binds to the opened header.
    header_ = new FieldBinder(&model_.tbMovimiento, this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildHeader(), 3);
    top->addWidget(buildFooter(), 2);
    top->addWidget(buildLogo(), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildGrids(), 1);
    layout->addWidget(buildButtons());
    layout->addWidget(buildDiagnostics());
    // Runs last because it hides and disables widgets created by buildHeader, buildGrids and
    // buildButtons.
    buildShortcuts();
    applyLayoutRules();

    connect(&model_, &MovimientoModel::actionsChanged, this, &TfrmMovimiento::refreshActions);
    connect(&model_, &MovimientoModel::focusRequested, this, &TfrmMovimiento::focusField);
    connect(&model_, &MovimientoModel::waitMessageChanged, wait_, &QWidget::setVisible);
    connect(&model_, &MovimientoModel::memoChanged, this, [this] { memo_->setPlainText(model_.Memo1().join('\n')); });
    connect(&model_, &MovimientoModel::referenceFieldsChanged, this, [this](bool enabled) {
        for (QWidget* w : {static_cast<QWidget*>(serieRef_), static_cast<QWidget*>(fechaRef_),
                           static_cast<QWidget*>(documentoRef_), static_cast<QWidget*>(fechaRefLabel_)})
            w->setEnabled(enabled);
    });
    // The totals labels read the header's SUBTOTAL, IMPUESTO and TOTAL and the payment rows, so
    // only these two datasets are watched.
    for (Dataset* d : {&model_.tbMovimiento, &model_.tbMovimientoPago}) {
        connect(d, &Dataset::rowChanged, this, &TfrmMovimiento::refreshTotals);
        connect(d, &Dataset::rowsReset, this, &TfrmMovimiento::refreshTotals);
        connect(d, &Dataset::rowRemoved, this, &TfrmMovimiento::refreshTotals);
    }
    // A header entering or leaving insert or edit changes whether the grids can be typed in.
    connect(&model_.tbMovimiento, &Dataset::stateChanged, this, &TfrmMovimiento::refreshActions);
    refreshActions();
    refreshTotals();
    resize(1100, 720);
}

TfrmMovimiento::~TfrmMovimiento() = default;

QTableView* TfrmMovimiento::linesGrid() const { return lines_; }
QTableView* TfrmMovimiento::paymentsGrid() const { return payments_; }

// Returns false when the action threw an AppError; the buttons and totals are refreshed either
// way, as a failed action may have changed part of the data.
bool TfrmMovimiento::run(const std::function<void()>& action)
{
    bool done = true;
    try {
        action();
    } catch (const AppError& e) {
        reportDatasetFailure(e);
        done = false;
    }
    refreshActions();
    refreshTotals();
    return done;
}

// The maximum length comes from the dataset field; the event filter routes Enter, Escape and
// focus-out; only editors with a Field are registered for focus requests and F1.
QLineEdit* TfrmMovimiento::addText(QFormLayout* form, const QString& caption, const QString& field, Field id)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(field);
    edit->setMaxLength(model_.tbMovimiento.fieldLength(field));
    edit->installEventFilter(this);
    header_->bindText(edit, field);
    model_.tbMovimiento.setFieldCaption(field, caption);
    form->addRow(caption, edit);
    if (id != Field::None)
        editors_[id] = edit;
    return edit;
}

QGroupBox* TfrmMovimiento::buildHeader()
{
    auto* box = new QGroupBox("Informacion de Encabezado");
    auto* form = new QFormLayout(box);
    const Database& db = model_.dm().DbPrincipal;

    auto* kind = new QComboBox;
    kind->setObjectName("TRANSACCION");
    Choices kinds;
    // The kinds offered follow the printer model: 1..3, or 1..2 where no debit notes are printed.
    for (const auto& [id, name] : model_.qryTransaccion())
        kinds.append({id, name});
    header_->bindChoice(kind, "TRANSACCION", kinds);
    kind->installEventFilter(this);
    form->addRow("Transaccion", kind);
    editors_[Field::Transaccion] = kind;

    addText(form, "Cliente: RUC/CIP", "IDT", Field::Idt);
    addText(form, "Nombre", "NOMBRECLIENTE", Field::Nombre);
    QLineEdit* direccion = addText(form, "Direccion", "DIRECCION");
    telefono_ = addText(form, "Telefono", "TELEFONO");
    // The label is kept so quick invoicing can disable it together with its editor.
    telefonoLabel_ = qobject_cast<QLabel*>(form->labelForField(telefono_));

    auto* seller = new QComboBox;
    seller->setObjectName("IDVENDEDOR");
    const QString sellers = "SELECT IDVENDEDOR, NOMBRE FROM VENDEDOR ORDER BY NOMBRE";
    header_->bindChoice(seller, "IDVENDEDOR", listOf(db, sellers));
    // An importer adds the sellers it does not find: the list follows.
    connect(&model_.tbMovimiento, &Dataset::fieldChanged, seller, [this, seller, sellers](const QString& field) {
        if (field == "IDVENDEDOR" && seller->findData(model_.tbMovimiento.value(field)) < 0)
            header_->setChoices(seller, listOf(model_.dm().DbPrincipal, sellers));
    });
    seller->installEventFilter(this);
    form->addRow("Vendedor", seller);
    vendedorLabel_ = qobject_cast<QLabel*>(form->labelForField(seller));

    addText(form, "Observaciones", "OBSERVACIONES", Field::Observaciones);

    auto* reference = new QHBoxLayout;
    serieRef_ = new QLineEdit;
    // The reference editors are built here rather than through addText, so they are not in
    // editors_ and get their captions below.
    serieRef_->setMaxLength(model_.tbMovimiento.fieldLength("SERIEREF"));
    documentoRef_ = new QLineEdit;
    documentoRef_->setMaxLength(model_.tbMovimiento.fieldLength("DOCUMENTOREF"));
    serieRef_->setObjectName("SERIEREF");
    documentoRef_->setObjectName("DOCUMENTOREF");
    header_->bindText(serieRef_, "SERIEREF");
    header_->bindText(documentoRef_, "DOCUMENTOREF");
    reference->addWidget(serieRef_, 1);
    reference->addWidget(documentoRef_, 2);
    form->addRow("Serie/Fac Ref.", reference);
    fechaRef_ = new QLineEdit;
    fechaRef_->setObjectName("FECHAREF");
    fechaRef_->setPlaceholderText("DD/MM/AAAA");
    // The date is shown and typed as dd/MM/yyyy.
    header_->bindText(fechaRef_, "FECHAREF", "dd/MM/yyyy");
    form->addRow("Fecha Ref", fechaRef_);
    fechaRefLabel_ = qobject_cast<QLabel*>(form->labelForField(fechaRef_));
    for (QLineEdit* e : {serieRef_, documentoRef_, fechaRef_})
        e->installEventFilter(this);
    model_.tbMovimiento.setFieldCaption("SERIEREF", "Serie Ref.");
    model_.tbMovimiento.setFieldCaption("DOCUMENTOREF", "Fac Ref.");
    model_.tbMovimiento.setFieldCaption("FECHAREF", "Fecha Ref");
    // The order Enter follows; enterFromField skips hidden or disabled members, e.g. the reference
    // fields on printers below 5.
    headerEnterChain_ = {kind,   editors_[Field::Idt],           editors_[Field::Nombre], direccion, telefono_,
                         seller, editors_[Field::Observaciones], serieRef_,               documentoRef_, fechaRef_};

    // DOCUMENTO and FECHA are read-only and take no focus, so they stay out of the Enter chain.
    auto* documento = new QLineEdit;
    documento->setReadOnly(true);
    documento->setFocusPolicy(Qt::NoFocus);
    header_->bindText(documento, "DOCUMENTO");
    auto* fecha = new QLineEdit;
    fecha->setReadOnly(true);
    fecha->setFocusPolicy(Qt::NoFocus);
    header_->bindText(fecha, "FECHA", "dd/MM/yyyy");
    auto* docRow = new QHBoxLayout;
    docRow->addWidget(documento, 2);
    docRow->addWidget(new QLabel("Fecha"));
    docRow->addWidget(fecha, 1);
    form->addRow("Documento", docRow);
    return box;
}

// The company's logo (EMPRESA.LOGO); a click opens the program's web page.
QWidget* TfrmMovimiento::buildLogo()
{
    auto* logo = new QPushButton;
    logo->setFlat(true);
    logo->setFocusPolicy(Qt::NoFocus);
    logo->setCursor(Qt::PointingHandCursor);
    // LOGO holds a path to an image; when no picture loads from it, the button shows a text
    // instead.
    const QPixmap picture(model_.dm().tbEmpresa->text("LOGO"));
    if (picture.isNull()) {
        logo->setText("TarnelKAV");
        // The style's own accent colour: readable on light and dark styles alike.
        logo->setStyleSheet("font-size: 16pt; font-weight: bold; color: palette(highlight); padding: 8px;");
    } else {
        logo->setIcon(picture.scaled(140, 90, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setIconSize(QSize(140, 90));
    }
    // The click opens whatever the tooltip holds at that moment.
    logo->setToolTip(settings().webAddress());
    connect(logo, &QPushButton::clicked, this, [logo] { openExternal(QUrl(logo->toolTip())); });
    return logo;
}

QGroupBox* TfrmMovimiento::buildFooter()
{
    footerGroup_ = new QGroupBox("Informacion de Pie de Pagina");
    auto* form = new QFormLayout(footerGroup_);
    static const Field ids[] = {Field::PieLinea1, Field::PieLinea2};
    for (int i = 1; i <= 6; ++i)
        footerEnterChain_ << addText(form, QString("Linea %1").arg(i), QString("PIEPAG%1").arg(i),
                                     i <= 2 ? ids[i - 1] : Field::None);
    return footerGroup_;
}

QWidget* TfrmMovimiento::buildGrids()
{
    const Database& db = model_.dm().DbPrincipal;
    // Printers 0 and 1 keep 4 price decimals, the others 2.
    const QString priceFormat = model_.linePriceDecimals() == 4 ? "#,##0.0000" : "#,##0.00";
    QVector<DatasetColumn> lineColumns = {
        DatasetColumn::text("CODIGO", "Codigo", 110),
        DatasetColumn::text("DESCRIPCION", "Descripcion", 330),
        DatasetColumn::lookup("IDARANCEL", "Impuesto",
                              listOf(db, "SELECT IDARANCEL, DESCRIPCION FROM ARANCEL ORDER BY IDARANCEL"), 150),
        DatasetColumn::number("CANTIDAD", "Cantidad", "#,##0.000", 90),
        DatasetColumn::number("PRECIO", "Precio", priceFormat, 100),
        DatasetColumn::number("DESCUENTO", "Descuento", "#,##0.00", 80),
        DatasetColumn::number("SUBTOTAL", "SubTotal", "#,##0.00", 100).readOnlyColumn(),
    };
    // With quick invoicing the price is the only column that can be typed.
    if (model_.quickInvoicing())
        for (DatasetColumn& c : lineColumns)
            c.readOnly = c.field != "PRECIO";
    linesModel_ = new DatasetModel(&model_.tbMovimientoDetalle, lineColumns, this);
    lines_ = buildGrid(linesModel_);
    lines_->setObjectName("lineas");
    // Columns 0 and 1 are CODIGO and DESCRIPCION by their order in lineColumns; reordering the
    // columns must move these indexes too.
    lines_->delegate()->setMaxLength(0, model_.tbMovimientoDetalle.fieldLength("CODIGO"));
    lines_->delegate()->setMaxLength(1, model_.tbMovimientoDetalle.fieldLength("DESCRIPCION"));

    QVector<DatasetColumn> paymentColumns = {
        DatasetColumn::lookup("IDFORMAPAGO", "Forma de Pago",
                              listOf(db, "SELECT IDFORMAPAGO, DESCRIPCION FROM FORMAPAGO ORDER BY IDFORMAPAGO"), 180),
        DatasetColumn::text("OBSERVACION", "Observacion", 220),
        DatasetColumn::number("VALOR", "Valor", "#,##0.00", 100),
    };
    paymentsModel_ = new DatasetModel(&model_.tbMovimientoPago, paymentColumns, this);
    payments_ = buildGrid(paymentsModel_);
    payments_->setObjectName("pagos");
    // Column 1 is OBSERVACION by its order in paymentColumns.
    payments_->delegate()->setMaxLength(1, model_.tbMovimientoPago.fieldLength("OBSERVACION"));
    // The texts take the width the window has to spare.
    lines_->horizontalHeader()->setSectionResizeMode(linesModel_->columnOf("DESCRIPCION"), QHeaderView::Stretch);
    payments_->horizontalHeader()->setSectionResizeMode(paymentsModel_->columnOf("OBSERVACION"), QHeaderView::Stretch);

    auto* totals = new QFormLayout;
    subtotal_ = amountLabel();
    impuesto_ = amountLabel();
    total_ = amountLabel();
    totals->addRow("SubTotal", subtotal_);
    totals->addRow("Impuesto", impuesto_);
    totals->addRow("Total", total_);

    paymentsSum_ = amountLabel();
    auto* paymentsBox = new QVBoxLayout;
    paymentsBox->addWidget(payments_, 1);
    auto* sumRow = new QHBoxLayout;
    sumRow->addStretch();
    sumRow->addWidget(paymentsSum_);
    paymentsBox->addLayout(sumRow);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(paymentsBox, 3);
    bottom->addLayout(totals, 1);

    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lines_, 3);
    layout->addLayout(bottom, 2);
    return box;
}

CaptureGrid* TfrmMovimiento::buildGrid(DatasetModel* model)
{
    auto* grid = new CaptureGrid(model);
    grid->installEventFilter(this);
    // Returns the column Enter moves to: -2 leaves the grid when Enter is pressed at the first
    // typed column of a blank row, otherwise the column of the field the model names next.
    grid->enterTarget = [this, grid, model](int column) {
        if (column == grid->firstTypedColumn() && model_.currentRowBlank(gridOf(grid)))
            return -2;  // Enter on a row with nothing typed: done with this grid
        return model->columnOf(model_.nextEnterField(gridOf(grid), model->column(column).field));
    };
    connect(grid, &CaptureGrid::rowFinished, this, [this, grid] { finishRow(grid); });
    connect(grid, &CaptureGrid::escapePressed, this,
            [this, grid](bool& handled) { cancelTypedRow(grid, handled); });
    return grid;
}

MovimientoModel::Grid TfrmMovimiento::gridOf(const CaptureGrid* grid) const
{
    // Any grid other than lines_ counts as the payments grid.
    return grid == lines_ ? MovimientoModel::Grid::Lines : MovimientoModel::Grid::Payments;
}

QWidget* TfrmMovimiento::buildButtons()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    nuevo_ = new QPushButton("Nuevo");
    importar_ = new QPushButton("Importar");
    guardar_ = new QPushButton("Guardar");
    cancelar_ = new QPushButton("Cancelar");
    for (QPushButton* b : {nuevo_, importar_, guardar_, cancelar_}) {
        // The object name is the caption, e.g. "Guardar".
        b->setObjectName(b->text());
        // No default button: Enter in a field must never press one. Enter on a button presses
        // that button (the event filter), as the cursor waits on "Guardar" once all is paid.
        b->setAutoDefault(false);
        b->installEventFilter(this);
        b->setMinimumWidth(100);
        row->addWidget(b);
    }
    // All four buttons act through run(), so a refused action is reported and the buttons follow
    // the model's states.
    connect(nuevo_, &QPushButton::clicked, this, [this] { run([this] { model_.actNuevoExecute(); }); });
    connect(importar_, &QPushButton::clicked, this, [this] {
        run([this] { model_.actImportarExecute(); });
        focusGuardarWhenPaid();
    });
    connect(guardar_, &QPushButton::clicked, this, [this] {
        // Typed values in the header and in any open grid editor are committed first; when a
        // commit is refused nothing is printed.
        if (commitEditors())
            run([this] { model_.actImprimirExecute(); });
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] { run([this] { model_.actCancelarExecute(); }); });
    enlaceLabel_ = new QLabel("Documento Enlace");
    enlace_ = new QLineEdit;
    enlace_->setObjectName("ENLACE");
    enlace_->setMaxLength(model_.tbMovimiento.fieldLength("ENLACE"));
    enlace_->installEventFilter(this);
    // The link is registered in editors_ so leaving it reaches leaveField, which imports its
    // document.
    header_->bindText(enlace_, "ENLACE");
    editors_[Field::Enlace] = enlace_;
    row->addSpacing(20);
    row->addWidget(enlaceLabel_);
    row->addWidget(enlace_);
    wait_ = new QLabel("Favor de esperar. Enviando datos a impresora fiscal...");
    // A box of its own colours, readable whatever the style behind it.
    wait_->setStyleSheet("color: #7a0000; background: #fff3c4; border: 1px solid #c9a227; padding: 3px 8px; "
                         "font-weight: bold;");
    wait_->hide();
    usuario_ = new QLabel;
    usuario_->hide();
    row->addStretch();
    row->addWidget(wait_);
    row->addWidget(usuario_);
    return bar;
}

// The printer command log; Ctrl+Q shows or hides it, Ctrl+M its text.
QWidget* TfrmMovimiento::buildDiagnostics()
{
    diagnostics_ = new QGroupBox("Comandos enviados a la impresora");
    auto* layout = new QVBoxLayout(diagnostics_);
    memo_ = new QPlainTextEdit;
    memo_->setReadOnly(true);
    memo_->setMaximumHeight(120);
    layout->addWidget(memo_);
    diagnostics_->hide();
    return diagnostics_;
}

void TfrmMovimiento::buildShortcuts()
{
    auto bind = [this](const QKeySequence& key, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(key, this);
        // WindowShortcut makes each key work wherever the focus is inside the window.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::Key_F2), [this] {
        // The key only clicks when the model enables the action, and the click goes through the
        // same handler as the button.
        if (model_.actNuevoEnabled())
            nuevo_->click();
    });
    bind(QKeySequence(Qt::Key_F5), [this] {
        if (model_.actImprimirEnabled())
            guardar_->click();
    });
    bind(QKeySequence(Qt::Key_F4), [this] {
        if (model_.actCancelarEnabled())
            cancelar_->click();
    });
    bind(QKeySequence(Qt::Key_F1), [this] {
        Field focus = Field::None;
        // The registered editor with the focus decides the look-up; a grid or unregistered widget
        // leaves None.
        for (auto it = editors_.cbegin(); it != editors_.cend(); ++it)
            if (it.value()->hasFocus())
                focus = it.key();
        QWidget* focused = QApplication::focusWidget();
        const bool inLines = focused && (focused == lines_ || lines_->isAncestorOf(focused));
        // F1 on the code column of the lines looks up a product; the open editor is discarded so
        // its text does not overwrite the chosen code.
        if (inLines && lines_->currentIndex().column() == linesModel_->columnOf("CODIGO")) {
            focus = Field::LineCodigo;
            lines_->discardOpenEditor();  // the look-up fills the code
        }
        bool chosen = false;
        run([this, focus, &chosen] { chosen = model_.actBuscarExecute(focus); });
        // The header widgets are read again, as a chosen customer or transaction changes the
        // header.
        header_->reload();
        // A chosen product fills the line as its typed code would, and the cursor goes on to
        // what is left to type (the quantity): the next keys must not retype the code.
        if (chosen && focus == Field::LineCodigo) {
            const QString next = model_.nextEnterField(MovimientoModel::Grid::Lines, "CODIGO");
            lines_->setFocus();
            if (!next.isEmpty())
                lines_->goToColumn(linesModel_->columnOf(next));
        }
    });
    bind(QKeySequence("Ctrl+F4"), [this] { close(); });
    bind(QKeySequence("Alt+F4"), [this] { close(); });
    bind(QKeySequence("Ctrl+Q"), [this] { diagnostics_->setVisible(!diagnostics_->isVisible()); });
    bind(QKeySequence("Ctrl+M"), [this] { memo_->setVisible(!memo_->isVisible()); });
}

void TfrmMovimiento::applyLayoutRules()
{
    enlace_->setVisible(model_.enlaceVisible());
    enlaceLabel_->setVisible(model_.enlaceVisible());
    footerGroup_->setVisible(model_.footerVisible());
    // Printers below 5 show only the reference document, not its series or date.
    if (model_.idImpresora() < 5) {
        serieRef_->hide();
        fechaRef_->hide();
        fechaRefLabel_->hide();
    }
    if (!model_.quickInvoicing())
        return;
    telefono_->setEnabled(false);
    telefonoLabel_->setEnabled(false);
    vendedorLabel_->setEnabled(false);
    // Payments columns 1 and 2 are OBSERVACION and VALOR, lines column 5 is DESCUENTO, by their
    // order in buildGrids.
    payments_->setColumnHidden(1, true);
    payments_->setColumnHidden(2, true);
    payments_->setColumnWidth(0, 300);
    paymentsSum_->hide();
    lines_->setColumnHidden(5, true);
    lines_->setColumnWidth(1, 374);
}

void TfrmMovimiento::refreshActions()
{
    nuevo_->setEnabled(model_.actNuevoEnabled());
    importar_->setEnabled(model_.actImportarEnabled());
    guardar_->setEnabled(model_.actImprimirEnabled());
    cancelar_->setEnabled(model_.actCancelarEnabled());
    // The grids take typing only while the header is in insert or edit.
    const bool editing = model_.tbMovimiento.isEditing();
    linesModel_->setEditable(editing);
    paymentsModel_->setEditable(editing);
    usuario_->setText(model_.lblUsuario);
    usuario_->setVisible(!model_.lblUsuario.isEmpty());
}

void TfrmMovimiento::refreshTotals()
{
    const Dataset& h = model_.tbMovimiento;
    subtotal_->setText(h.money("SUBTOTAL").format(2));
    impuesto_->setText(h.money("IMPUESTO").format(2));
    total_->setText(h.money("TOTAL").format(2));
    Money paid;
    const Dataset& p = model_.tbMovimientoPago;
    // Sums VALOR over every row the payments dataset holds, not only stored ones.
    for (int row = 0; row < p.recordCount(); ++row)
        paid += p.value(row, "VALOR").value<Money>();
    paymentsSum_->setText(paid.format(2));
}

void TfrmMovimiento::focusField(Field field)
{
    // The line code has no editor in editors_: the focus goes to the lines grid.
    if (field == Field::LineCodigo) {
        lines_->setFocus();
        return;
    }
    if (QWidget* editor = editors_.value(field))
        editor->setFocus();
}

bool TfrmMovimiento::commitEditors()
{
    // The commits stop at the first refusal, leaving the later editors open.
    return header_->commit() && lines_->commitOpenEditor() && payments_->commitOpenEditor();
}

void TfrmMovimiento::finishRow(CaptureGrid* grid)
{
    bool more = true;
    // A refused row stays as typed; run() has already reported why.
    if (!run([&] { more = model_.finishRow(gridOf(grid)); }))
        return;  // the refused row stays as typed, the cursor on the cell the operator was in
    if (!more) {
        guardar_->setFocus(Qt::TabFocusReason);  // paid in full: what is left is "Guardar" (F5)
        return;
    }
    // The next row starts at the first column the operator types.
    grid->goToColumn(grid->firstTypedColumn());
}

// Escape in a grid drops the row being typed; a stored row gets its stored values back.
void TfrmMovimiento::cancelTypedRow(CaptureGrid* grid, bool& handled)
{
    Dataset* d = grid->datasetModel()->dataset();
    // With no row in edit, handled stays false and the grid handles Escape itself.
    if (!d->isEditing())
        return;
    handled = true;
    run([d] { d->cancel(); });
}

namespace {
// The focus coming back from a message or a look-up is not the operator moving it.
bool operatorMovedFocus(const QEvent* event)
{
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    // Example: closing a message box gives the focus back with ActiveWindowFocusReason; counting
    // it as a move would store the header or row a second time.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}

void TfrmMovimiento::gridFocusIn(CaptureGrid* grid, bool backwards)
{
    // A refused header moves the cursor to the field to correct before saying why, so the
    // message closes onto that field, not back onto the grid.
    run([this, grid] { grid == lines_ ? model_.enterLinesGrid() : model_.enterPaymentsGrid(); });
    header_->reload();
    // Coming back with Shift+Tab lands on the last cell, as in any form.
    if (grid->hasFocus() && grid->model()->rowCount() > 0 && (backwards || !grid->currentIndex().isValid())) {
        // Shift+Tab goes to the last row; otherwise the dataset's current row, or row 0 when it
        // has none (-1).
        const int row = backwards ? grid->model()->rowCount() - 1 : qMax(0, grid->datasetModel()->dataset()->currentIndex());
        grid->setCurrentIndex(grid->model()->index(row, backwards ? grid->lastTypedColumn() : grid->firstTypedColumn()));
    }
}

void TfrmMovimiento::gridFocusOut(CaptureGrid* grid)
{
    QWidget* next = QApplication::focusWidget();
    // Focus going to another window, to nothing or to a cell editor inside the grid is not leaving
    // it.
    if (!next || !isAncestorOf(next) || grid->isAncestorOf(next))
        return;
    // Leaving the grid stores the row being typed, so the totals follow at once.
    run([this, grid] { model_.leaveGrid(gridOf(grid)); });
}

// Enter goes through the header (and through the reference of a credit or debit note)
// or the footer lines, then to the lines.
void TfrmMovimiento::enterFromField(QWidget* field)
{
    for (const QList<QWidget*>* chain : {&headerEnterChain_, &footerEnterChain_}) {
        const auto at = chain->indexOf(field);
        if (at < 0)
            continue;
        // The next member of the chain that is visible and enabled takes the focus.
        for (auto i = at + 1; i < chain->size(); ++i) {
            QWidget* next = chain->at(i);
            if (next->isVisibleTo(this) && next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        // Past the end of a chain the lines grid takes the focus; a new line is only opened when
        // it got it, as focusing it may have been refused by the header store.
        lines_->setFocus(Qt::TabFocusReason);
        if (lines_->hasFocus()) {
            run([this] { model_.openNewLine(); });
            lines_->goToColumn(lines_->firstTypedColumn());
        }
        return;
    }
    // Widgets in neither chain move on as Tab would.
    focusNextChild();
}

void TfrmMovimiento::leaveHeaderField(QObject* editor)
{
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it)
        if (it.value() == editor) {
            const Field field = it.key();
            // The typed text reaches the dataset before the model's rules for leaving the field
            // run.
            header_->commit();
            run([this, field] { model_.leaveField(field); });
            header_->reload();
            // Leaving the link imports its document; an imported document that is paid sends the
            // cursor to "Guardar".
            if (field == MovimientoModel::Field::Enlace)
                focusGuardarWhenPaid();
        }
}

// An imported document arrives whole and paid: the cursor waits on "Guardar", as after
// the last payment typed by hand.
void TfrmMovimiento::focusGuardarWhenPaid()
{
    if (model_.paidInFull())
        guardar_->setFocus(Qt::TabFocusReason);
}

bool TfrmMovimiento::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a button clicks it, as no button is a default one.
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            button->click();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* grid = qobject_cast<CaptureGrid*>(watched);
    const bool focusMoved = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
                            operatorMovedFocus(event);
    // Grid focus events are acted on and then still passed to the base filter.
    if (grid && focusMoved && event->type() == QEvent::FocusIn)
        gridFocusIn(grid, static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason);
    if (grid && focusMoved && event->type() == QEvent::FocusOut)
        gridFocusOut(grid);
    // leaveHeaderField only acts on registered editors; the reference fields and other
    // unregistered widgets pass through.
    if (!grid && focusMoved && event->type() == QEvent::FocusOut)
        leaveHeaderField(watched);
    if (!grid && event->type() == QEvent::KeyPress) {
        auto* field = static_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterFromField(field);
            return true;
        }
        // Escape undoes the field's typing when there is any; otherwise it falls to the dialog,
        // which closes through reject.
        if (key == Qt::Key_Escape && header_->revert(field))
            return true;  // the typing is undone; another Escape closes the window
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMovimiento::reject()
{
    // Closing with something to lose asks first; a declined question or a refused commit keeps the
    // window open.
    const QString question = model_.closeQuestion();
    if (!question.isEmpty()) {
        if (!notifier().confirm(question) || !commitEditors())
            return;
        try {
            model_.keepCaptureForLater();
        } catch (const AppError& e) {
            reportDatasetFailure(e);  // what cannot be stored stays on screen to correct
            return;
        }
    }
    QDialog::reject();
}

void TfrmMovimiento::done(int result)
{
    // Accept and reject both end here, so the printer port is released on every close.
    model_.close();
    QDialog::done(result);
}

void openTransactionWindow(TdmGeneral& dm, const std::function<void(MovimientoModel&)>& prepare, QWidget* parent)
{
    // Modal: the window lives on the stack until exec() returns.
    TfrmMovimiento window(dm, prepare, parent);
    window.exec();
}

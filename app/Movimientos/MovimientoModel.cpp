/*
 * Drives the transaction window through three linked datasets (header, lines, payments) whose
 * rules are installed at construction, plus the actions the window's buttons call. open reads the
 * company's flags, settles the print journal, deletes stale captures and resumes the newest one;
 * actNuevoExecute, storeHeader, appendLine and appendPayment build a capture, and cancel, print
 * and close end it. The model treats a stored capture as its own only while heldCapture_ names it,
 * and requireCaptureStillStored throws when another program has printed or deleted it. Printing,
 * importing, look-ups, printer checks and timers come through optional callbacks that are each
 * tested before use.
 */
#include "MovimientoModel.h"

#include "CaptureClaims.h"
#include "Notifier.h"
#include "Rounding.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "WaitService.h"

#include <QScopedValueRollback>

// Shared by every model in the process; state() reports Printed only while it is true, and
// actNuevoExecute clears it.
bool MovimientoModel::ImpresionCompletada = false;

MovimientoModel::MovimientoModel(TdmGeneral& dm, QObject* parent)
    : QObject(parent),
      tbMovimiento(dm.DbPrincipal, "tbMovimiento", "MOVIMIENTO"),
      tbMovimientoDetalle(dm.DbPrincipal, "tbMovimientoDetalle", "MOVIMIENTODETALLE"),
      tbMovimientoPago(dm.DbPrincipal, "tbMovimientoPago", "MOVIMIENTOPAGO"),
      dm_(dm),
      desk_(settings().desk())
{
    tbMovimiento.autoEdit = false;
    // Lines and payments follow the current header through IDMOVIMIENTO and come back ordered by
    // their own keys.
    tbMovimientoDetalle.setMasterLink(&tbMovimiento, "IDMOVIMIENTO", "IDMOVIMIENTO");
    tbMovimientoPago.setMasterLink(&tbMovimiento, "IDMOVIMIENTO", "IDMOVIMIENTO");
    tbMovimientoDetalle.setOrderBy("IDMOVIMIENTO, IDMOVIMIENTODETALLE");
    tbMovimientoPago.setOrderBy("IDMOVIMIENTO, IDMOVIMIENTOPAGO");
    installHeaderRules();
    installLineRules();
    installPaymentRules();
}

MovimientoModel::~MovimientoModel() = default;

// Checked in order: an unstored header, then a held capture in edit, then a non-empty header after
// a completed print; everything else is browsing.
MovimientoModel::State MovimientoModel::state() const
{
    if (tbMovimiento.state() == Dataset::State::Insert)
        return State::NewNotStored;
    if (tbMovimiento.isEditing() && headerInCapture())
        return State::Capturing;
    if (!tbMovimiento.isEmpty() && !headerInCapture() && ImpresionCompletada)
        return State::Printed;
    return State::Browsing;
}

bool MovimientoModel::enlaceVisible() const
{
    static const QList<int> kinds = {3, 4, 6, 7, 8, 9, 11, 12};
    return kinds.contains(tipoInterfaz_);
}

QVector<QPair<int, QString>> MovimientoModel::qryTransaccion() const
{
    QVector<QPair<int, QString>> kinds = {{1, "Factura"}, {2, "Nota de Credito"}, {3, "Nota de Debito"}};
    // Printer 14 offers no debit note, so the last entry is removed.
    if (idImpresora_ == 14)
        kinds.removeLast();
    return kinds;
}

void MovimientoModel::setWaitMessageVisible(bool visible)
{
    // The signal is sent only on a real change.
    if (waitMessage_ == visible)
        return;
    waitMessage_ = visible;
    emit waitMessageChanged(visible);
}

void MovimientoModel::logCommand(const QString& line)
{
    // A window open all day (or the service) prints thousands of documents: the list
    // keeps the recent commands only.
    constexpr qsizetype kMemoLines = 2000;
    // Example: with 2000 lines stored, the oldest is dropped before the new one is added, so the
    // list never exceeds 2000.
    if (memo_.size() >= kMemoLines)
        memo_.removeFirst();
    memo_ << line;
    emit memoChanged();
}

void MovimientoModel::setActions(bool nuevo, bool importar, bool imprimir, bool cancelar)
{
    nuevo_ = nuevo;
    importar_ = importar;
    imprimir_ = imprimir;
    cancelar_ = cancelar;
    emit actionsChanged();
}

// While capturing, Nuevo is off, Importar is on only with a non-zero import interface, and
// Imprimir and Cancelar are on.
void MovimientoModel::setEditingActions() { setActions(false, tipoInterfaz_ > 0, true, true); }

bool MovimientoModel::headerInCapture() const
{
    // Another program of this desk (a second window, the print service) may hold another
    // capture of the desk: reached through the look-up, it is shown, never changed.
    return !tbMovimiento.isEmpty() && tbMovimiento.text("DOCUMENTO") == kEnProceso &&
           tbMovimiento.text("PUESTO") == desk_ &&
           (tbMovimiento.state() == Dataset::State::Insert ||
            tbMovimiento.value("IDMOVIMIENTO").toLongLong() == heldCapture_);
}

// The claim is made once per key, and heldCapture_ is set only after claimCapture returns.
void MovimientoModel::holdCapture(qlonglong idMovimiento)
{
    if (heldCapture_ == idMovimiento)
        return;
    claimCapture(dm_.DbPrincipal, idMovimiento);
    heldCapture_ = idMovimiento;
}

// Skipped for an unstored header or when nothing is held. Otherwise the row must still exist with
// DOCUMENTO set to kEnProceso and this desk. If it does not, the held key is forgotten, the header
// is cancelled, the window moves to the desk's last document, the actions return to browse, and
// the calling operation ends with EAbort.
void MovimientoModel::requireCaptureStillStored()
{
    if (tbMovimiento.state() == Dataset::State::Insert || heldCapture_ == 0)
        return;
    const int stored = dm_.DbPrincipal
                           .scalar("SELECT COUNT(*) FROM MOVIMIENTO WHERE IDMOVIMIENTO = ? AND DOCUMENTO = ? AND "
                                   "PUESTO = ?",
                                   {heldCapture_, kEnProceso, desk_})
                           .toInt();
    if (stored > 0)
        return;
    // Printed or deleted by another program: nothing typed here may land in that row.
    heldCapture_ = 0;
    tbMovimiento.cancel();
    gotoMovimiento(lastHeaderKey());
    setActions(true, false, false, false);
    notifier().message("Esta transaccion ya no esta en proceso: otro programa de este puesto (otra ventana o el "
                       "servicio de impresion) la imprimio o la elimino. Lo ultimo que escribio no se guardo; "
                       "revise el documento y empiece uno nuevo si hace falta.",
                       Notifier::Kind::Error);
    throw EAbort();
}

qlonglong MovimientoModel::lastHeaderKey() const
{
    // Ordered as the desk's index is, so the server reads one entry of it.
    QSqlQuery q = dm_.DbPrincipal.exec(
        "SELECT FIRST 1 IDMOVIMIENTO FROM MOVIMIENTO WHERE PUESTO = ? ORDER BY PUESTO DESC, IDMOVIMIENTO DESC",
        {desk_});
    // 0 when the desk has no document yet.
    return Database::next(q) ? q.value(0).toLongLong() : 0;
}

qlonglong MovimientoModel::nextHeaderKey() const
{
    // The highest key over all desks plus one; when two desks reach the same key, the header's
    // onKeyConflict takes the next one.
    return dm_.DbPrincipal.scalar("Select Max(idMovimiento) Maximo From Movimiento").toLongLong() + 1;
}

int MovimientoModel::storedPaymentCount() const
{
    return dm_.DbPrincipal
        .scalar("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?", {tbMovimiento.value("IDMOVIMIENTO")})
        .toInt();
}

// Leaves any edit first, then filters the header to one key and returns whether it exists; lines
// and payments follow through the master link.
bool MovimientoModel::gotoMovimiento(qlonglong idMovimiento)
{
    if (tbMovimiento.isEditing())
        tbMovimiento.cancel();
    tbMovimiento.setFilter("T.IDMOVIMIENTO = ?", {idMovimiento});
    tbMovimiento.refresh();
    return !tbMovimiento.isEmpty();
}

void MovimientoModel::open()
{
    Dataset& empresa = *dm_.tbEmpresa;
    // Order matters: company flags and the description length are read first, the print journal is
    // settled before stale captures are looked for, the header is positioned before its detail
    // datasets open, and the resume runs after the actions are set so it can change them.
    empresa.refresh();
    idImpresora_ = static_cast<int>(empresa.integer("IDIMPRESORA"));
    quick_ = empresa.integer("FLAGFACTURACIONRAPIDA") == 1;
    tresDecimales_ = empresa.integer("FLAGTRESDECIMALES") == 1;
    vuelto_ = empresa.integer("FLAGVUELDO") == 1;
    tipoInterfaz_ = settings().tipoInterfaz();
    desk_ = settings().desk();
    tbMovimientoDetalle.setFieldLength("DESCRIPCION", lineDescriptionLength());

    if (settlePrintJournal)
        settlePrintJournal(*this);
    const qlonglong resumable = cleanUpInterruptedCaptures();
    gotoMovimiento(resumable ? resumable : lastHeaderKey());
    tbMovimientoDetalle.open();
    tbMovimientoPago.open();
    setActions(true, false, false, false);
    if (resumable)
        resumeCapture(resumable);
    // Import timers start only when a new document can be begun or a capture is in edit.
    if (startImportTimers && (nuevo_ || tbMovimiento.isEditing()))
        startImportTimers(*this);
}

// A capture of this desk that no running program holds was left by an interrupted run, or
// kept when its window closed. The newest is resumed, even when the desk's print service
// printed documents after it; older ones are dropped. A capture another program holds (a
// second window, the print service of this desk) and other desks' captures are left alone:
// they may be typed right now.
qlonglong MovimientoModel::cleanUpInterruptedCaptures()
{
    const QSet<qlonglong> held = capturesHeldElsewhere(dm_.DbPrincipal);
    QSqlQuery q = dm_.DbPrincipal.exec(
        "SELECT IDMOVIMIENTO FROM MOVIMIENTO WHERE DOCUMENTO = ? AND PUESTO = ? ORDER BY IDMOVIMIENTO DESC",
        {kEnProceso, desk_});
    // Rows arrive newest first, so the first one not held elsewhere is kept and every later one is
    // deleted. Example: unheld captures 41, 37 and 30 return 41 and delete 37 and 30. The delete
    // repeats DOCUMENTO and PUESTO, so a row printed in the meantime is kept.
    qlonglong newest = 0;
    while (Database::next(q)) {
        const qlonglong id = q.value(0).toLongLong();
        if (held.contains(id))
            continue;
        if (newest == 0)
            newest = id;
        else
            dm_.ExecuteSQL("DELETE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ? AND DOCUMENTO = ? AND PUESTO = ?",
                           {id, kEnProceso, desk_});
    }
    return newest;
}

void MovimientoModel::resumeCapture(qlonglong idMovimiento)
{
    // The capture is held before the printer check, so a failing check leaves it held but not in
    // edit, with every action off.
    holdCapture(idMovimiento);
    if (verificarImpresora && idImpresora_ >= 1 && idImpresora_ <= 4) {
        const QString problem = verificarImpresora(idImpresora_);
        if (!problem.isEmpty()) {
            setActions(false, false, false, false);
            notifier().message(problem, Notifier::Kind::Error);
            notifier().message("Favor verifique la conexion de la impresora y reinice el programa hasta no ver este "
                               "mensaje nuevamente.",
                               Notifier::Kind::Error);
            return;
        }
    }
    // Edit, reference fields, actions and totals are restored in that order; interface kinds that
    // drop a resumed capture then cancel it, which deletes the row.
    tbMovimiento.edit();
    enableReferenceFields();
    setEditingActions();
    recomputeTotals();
    if (resumedCaptureIsDropped())
        actCancelarExecute();
}

bool MovimientoModel::resumedCaptureIsDropped() const
{
    // These kinds print what their sources send: an opening starts from browse state.
    static const QList<int> kinds = {1, 5, 7, 10, 11};
    return kinds.contains(tipoInterfaz_);
}

void MovimientoModel::close()
{
    if (closePrinterPort)
        closePrinterPort();
}

void MovimientoModel::actNuevoExecute()
{
    // Does nothing while a header is in edit. A printer problem is only reported here, and the new
    // header starts anyway, unlike in resumeCapture.
    if (tbMovimiento.isEditing())
        return;
    if (verificarImpresora && idImpresora_ >= 1 && idImpresora_ <= 4) {
        const QString problem = verificarImpresora(idImpresora_);
        if (!problem.isEmpty())
            notifier().message(problem, Notifier::Kind::Error);
    }
    ImpresionCompletada = false;
    tbMovimiento.append();
    setEditingActions();
    // These interface kinds start on the link field, the others on the kind.
    static const QList<int> enlaceFirst = {3, 4, 6, 8, 9, 12};
    emit focusRequested(enlaceFirst.contains(tipoInterfaz_) ? Field::Enlace : Field::Transaccion);
    if (quick_)
        quickInvoicingNuevo();
}

void MovimientoModel::quickInvoicingNuevo()
{
    // Stores the header at once as an invoice for the generic customer, then posts three fixed
    // lines; the cursor returns to the first of them and focus goes to the observations.
    tbMovimiento.setValue("TRANSACCION", 1);
    tbMovimiento.setValue("IDT", "C/F");
    tbMovimiento.setValue("NOMBRECLIENTE", "Consumidor Final");
    storeHeader();
    struct QuickLine {
        const char* codigo;
        const char* descripcion;
        int idArancel;
    };
    static const QuickLine lines[] = {{"A", "PRODUCTOS NO GRAVADOS", 1},
                                      {"B", "GRAVADOS CARGOS LOGISTICA", 2},
                                      {"C", "ENVIO Y MANEJO", 2}};
    for (const QuickLine& l : lines)
        appendLine({l.codigo, l.descripcion, 1, 0, l.idArancel, 0});
    tbMovimientoDetalle.first();
    emit focusRequested(Field::Observaciones);
}

void MovimientoModel::storeHeader()
{
    // Posts a new header and puts it straight back in edit; a stored header is left alone. A
    // second capture of one kind on this desk becomes a readable error with focus on the kind, and
    // a field error moves focus to that field before it is rethrown.
    if (tbMovimiento.state() != Dataset::State::Insert)
        return;
    try {
        tbMovimiento.post();
    } catch (const DbError& e) {
        // Each desk may have one transaction of each kind in capture (another window or the
        // print service of this desk has one).
        if (e.constraint() != "TRNDOCTOVUELTA" && e.constraint() != "TRNDOCTOPUESTO")
            throw;
        emit focusRequested(Field::Transaccion);
        throw AppError("Ya hay una transaccion de este tipo en proceso en este puesto (otra ventana o el servicio "
                       "de impresion). Terminela o cancelela antes de empezar otra.");
    } catch (const FieldError& e) {
        emit focusRequested(headerField(e.field()));
        throw;
    }
    tbMovimiento.edit();
}

void MovimientoModel::enterLinesGrid()
{
    // The header is stored first so lines get a stored key; the first line opens only when the
    // grid is empty.
    storeHeader();
    if (tbMovimientoDetalle.isEmpty() && tbMovimiento.isEditing())
        tbMovimientoDetalle.append();
}

void MovimientoModel::openNewLine()
{
    // Quick invoicing walks its preset lines instead.
    if (quick_ || !tbMovimiento.isEditing() || tbMovimientoDetalle.state() == Dataset::State::Insert)
        return;
    // Does nothing while a new line is already being inserted.
    tbMovimientoDetalle.append();
}

void MovimientoModel::enterPaymentsGrid()
{
    storeHeader();
    if (tbMovimientoPago.isEmpty() && tbMovimiento.isEditing())
        tbMovimientoPago.append();
}

void MovimientoModel::leaveField(Field field)
{
    if (!tbMovimiento.isEditing())
        return;
    // Leaving the identification or either footer line with a blank identification puts "C/F"
    // back.
    if ((field == Field::Idt || field == Field::PieLinea1 || field == Field::PieLinea2) &&
        tbMovimiento.text("IDT").trimmed().isEmpty())
        tbMovimiento.setValue("IDT", "C/F");
    // Leaving a filled link starts the import when an import callback is set; on failure focus
    // returns to the link and the error is rethrown.
    if (field != Field::Enlace || tbMovimiento.text("ENLACE").isEmpty() || !importDocument)
        return;
    try {
        actImportarExecute();
    } catch (const AppError&) {
        // A link that imports nothing is the one to correct.
        if (tbMovimiento.isEditing())
            emit focusRequested(Field::Enlace);
        throw;
    }
}

void MovimientoModel::deleteCurrentTransaction()
{
    const QVariant id = tbMovimiento.value("IDMOVIMIENTO");
    // Pending rows are cancelled first, then lines, payments and header are deleted in one
    // database transaction, and the header delete touches only this desk's in-process row.
    tbMovimientoDetalle.cancel();
    tbMovimientoPago.cancel();
    dm_.DbPrincipal.inTransaction([&] {
        dm_.DbPrincipal.exec("DELETE FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {id});
        dm_.DbPrincipal.exec("DELETE FROM MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?", {id});
        dm_.DbPrincipal.exec("DELETE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ? AND DOCUMENTO = ? AND PUESTO = ?",
                             {id, kEnProceso, desk_});
    });
    tbMovimiento.cancel();
    gotoMovimiento(lastHeaderKey());
}

void MovimientoModel::actCancelarExecute()
{
    // An unstored header is only dropped, a held capture is deleted from the database, and any
    // other header only leaves edit; the actions then return to the browse set.
    if (tbMovimiento.state() == Dataset::State::Insert)
        tbMovimiento.cancel();
    else if (headerInCapture())
        deleteCurrentTransaction();
    else
        tbMovimiento.cancel();
    setActions(true, false, false, false);
}

void MovimientoModel::actImprimirExecute()
{
    // Without a print callback the call fails with a message for the operator.
    if (!printDispatch)
        throw AppError("No hay impresora fiscal configurada para imprimir.");
    printDispatch(*this);
}

void MovimientoModel::appendLine(const Line& line)
{
    // Reuses a line being inserted, or appends one, and keeps appending_ set until return so the
    // code look-up shows no warning. CODIGO is set first because its handler fills description,
    // price and tax from the product, and the values set after it overwrite those; the line is
    // then posted at once.
    enterLinesGrid();
    Dataset& l = tbMovimientoDetalle;
    if (l.state() != Dataset::State::Insert)
        l.append();
    const QScopedValueRollback fromImporter(appending_, true);
    l.setValue("CODIGO", line.codigo);
    l.setValue("DESCRIPCION", line.descripcion);
    l.setValue("IDARANCEL", line.idArancel);
    l.setValue("CANTIDAD", line.cantidad);
    l.setValue("PRECIO", line.precio);
    l.setValue("DESCUENTO", line.descuento);
    l.post();
}

void MovimientoModel::appendPayment(int idFormaPago, const Money& valor, const QString& observacion)
{
    enterPaymentsGrid();
    Dataset& p = tbMovimientoPago;
    if (quick_ && !p.isEditing() && !p.isEmpty()) {
        // Quick invoicing holds one payment from "Nuevo" on and refuses a second: the
        // imported payment takes the place of the preset one.
        p.first();
        p.edit();
    } else if (p.state() != Dataset::State::Insert) {
        p.append();
    }
    p.setValue("IDFORMAPAGO", idFormaPago);
    p.setValue("VALOR", QVariant::fromValue(valor));
    // An empty observation leaves the field as it is.
    if (!observacion.isEmpty())
        p.setValue("OBSERVACION", observacion);
    p.post();
}

void MovimientoModel::settlePendingLine()
{
    Dataset& l = tbMovimientoDetalle;
    if (!l.isEditing())
        return;
    // A line without a description is dropped, and anything else is stored.
    if (l.text("DESCRIPCION").isEmpty())
        l.cancel();
    else
        l.post();
}

void MovimientoModel::settlePendingPayment()
{
    Dataset& p = tbMovimientoPago;
    if (!p.isEditing())
        return;
    // A payment of zero or less is dropped, and anything else is stored.
    if (p.money("VALOR") <= Money())
        p.cancel();
    else
        p.post();
}

void MovimientoModel::finishPrint()
{
    setActions(true, false, false, false);
    setWaitMessageVisible(false);
}

void MovimientoModel::actImportarExecute()
{
    if (importDocument)
        importDocument(*this);
}

bool MovimientoModel::actBuscarExecute(Field focus)
{
    // Returns whether a look-up changed something. Outside edit it jumps to the chosen transaction
    // and ignores keys of 0 or less. In edit it fills the customer when focus is on the
    // identification or the name, or fills the line code, whose change handler then loads the
    // product.
    if (!lookUp)
        return false;
    if (!tbMovimiento.isEditing()) {
        const auto id = lookUp("consMovimiento");
        if (!id || id->toLongLong() <= 0)
            return false;
        gotoMovimiento(id->toLongLong());
        return true;
    }
    if (focus == Field::Idt || focus == Field::Nombre) {
        const auto idt = lookUp("consCliente");
        if (!idt)
            return false;
        QSqlQuery q = dm_.DbPrincipal.exec("SELECT NOMBRE, RAZONSOCIAL FROM CLIENTE WHERE IDT = ?", {*idt});
        tbMovimiento.setValue("IDT", *idt);
        if (Database::next(q))
            tbMovimiento.setValue("NOMBRECLIENTE",
                                  q.value(1).toString().trimmed().isEmpty() ? q.value(0) : q.value(1));
        return true;
    }
    if (focus == Field::LineCodigo) {
        const auto codigo = lookUp("consProducto");
        if (!codigo)
            return false;
        // The chosen product fills the line under the cursor, or a new one.
        Dataset& l = tbMovimientoDetalle;
        if (!l.isEditing())
            l.isEmpty() ? l.append() : l.edit();
        l.setValue("CODIGO", *codigo);
        return true;
    }
    return false;
}

void MovimientoModel::applyKindRules()
{
    const int kind = static_cast<int>(tbMovimiento.integer("TRANSACCION"));
    // An invoice clears the series and dates its reference today; a credit or debit note clears
    // the reference document.
    if (kind == 1) {
        tbMovimiento.setValue("SERIEREF", "");
        tbMovimiento.setValue("FECHAREF", waitService().today());
    } else if (kind == 2 || kind == 3) {
        tbMovimiento.setValue("DOCUMENTOREF", "");
    }
    enableReferenceFields();
}

// The reference fields belong to a credit or debit note; an invoice has none.
void MovimientoModel::enableReferenceFields()
{
    const int kind = static_cast<int>(tbMovimiento.integer("TRANSACCION"));
    // Any other kind keeps the previous setting, and the signal is sent either way.
    if (kind == 1)
        referenceEnabled_ = false;
    else if (kind == 2 || kind == 3)
        referenceEnabled_ = true;
    emit referenceFieldsChanged(referenceEnabled_);
}

Money MovimientoModel::SubTotal(Money precio, Money cantidad, Money descuento)
{
    // Net amount of one line, the same value documentTotals sums per rate.
    return lineAmount(precio, cantidad, descuento).net;
}

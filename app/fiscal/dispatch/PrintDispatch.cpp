/*
 * Runs the print of a window's transaction: dispatch posts pending edits, settles earlier prints
 * through the print journal, checks header, lines, payments and customer, reads the transaction
 * into a PrintJob and passes it to the driver registered for the printer's family together with a
 * WindowPrintContext. The context opens a journal entry when the driver starts the document, moves
 * it to Printed and then Stored as the number is posted, and notes a failed write-back on it.
 * After the driver, ActualizaEnlaces runs the registered source write-back, and sourceUpdated
 * finishes entries that came from no file. Every check reports through an AppError thrown by fail,
 * which actImprimirExecute turns into a hidden wait message and an error note.
 */
#include "PrintDispatch.h"

#include "JournalSource.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "PrintContext.h"
#include "PrintReconciliation.h"
#include "Rounding.h"
#include "Settings.h"
#include "TdmGeneral.h"

#include <QCoreApplication>
#include <QHash>

namespace {
// Function-local static, created on first use; looking up a family with no registration gives a
// default PrinterDriver, which dispatch tests with if (driver) and then skips.
QHash<PrinterFamily, PrinterDriver>& drivers()
{
    static QHash<PrinterFamily, PrinterDriver> registry;
    return registry;
}

// Empty until setSourceWriteBack is called; ActualizaEnlaces then counts the write-back as
// successful.
std::function<QString(MovimientoModel&)>& sourceWriteBack()
{
    static std::function<QString(MovimientoModel&)> writeBack;
    return writeBack;
}

// Throws AppError, so every check's text reaches the operator with the "ERROR: " prefix that
// actImprimirExecute adds.
void fail(const QString& text) { throw AppError(text); }

// What a driver may do to the transaction window. Each step of the document is written
// to the print journal as it happens, so a crash at any moment leaves a trace of it.
class WindowPrintContext : public PrintContext {
public:
    explicit WindowPrintContext(MovimientoModel& model) : model_(model), journal_(model.dm().DbPrincipal) {}

    // Builds the entry from the header row currently in tbMovimiento; when a journal source hook
    // is set, its interface type replaces the model's and its file and file stamp are added. If
    // opening throws, journalId_ stays 0 and every later journal step below is skipped.
    QString documentStarting(const QString& serial, std::optional<qint64> lastNumber, const QDate& printerDate) override
    {
        const Dataset& h = model_.tbMovimiento;
        JournalEntry e;
        e.idMovimiento = h.integer("IDMOVIMIENTO");
        e.transaccion = static_cast<int>(h.integer("TRANSACCION"));
        e.enlace = h.text("ENLACE");
        e.tipoInterfaz = model_.tipoInterfaz();
        if (const auto& current = journalSourceHooks().current) {
            const JournalSource source = current();
            e.tipoInterfaz = source.tipoInterfaz;
            e.archivo = source.archivo;
            e.selloArchivo = source.selloArchivo;
        }
        e.idImpresora = model_.idImpresora();
        e.serial = serial;
        e.lastNumber = lastNumber;
        e.printerDate = printerDate;
        try {
            journalId_ = journal_.open(e);
        } catch (const AppError& error) {
            return "No se pudo anotar el documento en el diario de impresion; no se envio nada a la impresora. "
                   + error.message();
        }
        return {};
    }
    void storeFiscalNumber(const QString& documento, const QDate& fecha, bool flagImpreso) override
    {
        // The number is written to the journal as Printed before the row is edited, so the entry
        // holds it even if the post below throws.
        if (journalId_)
            journal_.move(journalId_, JournalState::Printed, {}, documento);
        Dataset& h = model_.tbMovimiento;
        h.edit();
        h.setValue("DOCUMENTO", documento);
        // The printer just gave this number: one an older document holds is of an earlier turn
        // of a counter that started over.
        if (numbersStartAgain(printerFamily(model_.idImpresora())))
            h.setValue("VUELTA", turnOfNumber(h.database(), static_cast<int>(h.integer("TRANSACCION")), documento,
                                              h.integer("IDMOVIMIENTO")));
        // An invalid printer date leaves the stored FECHA unchanged.
        if (fecha.isValid())
            h.setValue("FECHA", fecha);
        if (flagImpreso)
            h.setValue("FLAGIMPRESO", 1);
        // The entry moves to Stored only after post returns without throwing, both inside the same
        // inTransaction call.
        h.database().inTransaction([&] {
            h.post();
            if (journalId_)
                journal_.move(journalId_, JournalState::Stored);
        });
    }
    QString actualizaEnlaces() override
    {
        const QString failure = ActualizaEnlaces(model_);
        // Only a failure is noted, as "origen pendiente: " plus its text; the entry stays Stored.
        if (journalId_ && !failure.isEmpty())
            journal_.note(journalId_, "origen pendiente: " + failure);
        return failure;
    }
    void setImpresionCompletada() override { MovimientoModel::ImpresionCompletada = true; }
    void finishPrintActions() override { model_.finishPrint(); }
    void hideWaitMessage() override { model_.setWaitMessageVisible(false); }
    void logCommand(const QString& command) override { model_.logCommand(command); }

    // The write-back succeeded. A file still has to leave the drop folder (the pass does
    // that, then finishes the entry); any other document needs nothing more.
    void sourceUpdated()
    {
        // Nothing is done when no entry was opened, when the entry is not in Stored, or when it
        // names a file.
        const std::optional<JournalEntry> e = journalId_ ? journal_.entry(journalId_) : std::nullopt;
        if (!e || e->state != JournalState::Stored || !e->archivo.isEmpty())
            return;
        // Two moves in order, WrittenBack then Done.
        journal_.move(journalId_, JournalState::WrittenBack);
        journal_.move(journalId_, JournalState::Done);
    }
    qlonglong journalId() const { return journalId_; }

private:
    MovimientoModel& model_;
    PrintJournal journal_;
    qlonglong journalId_ = 0;
};

// The window's transaction as the database has it now (reconciliation may have numbered it).
QString storedDocumento(MovimientoModel& model)
{
    // Read from the database rather than the dataset, because reconciliation may have changed the
    // row underneath the window.
    return model.dm()
        .DbPrincipal.scalar("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?",
                            {model.tbMovimiento.value("IDMOVIMIENTO")})
        .toString();
}

// Reconciliation before a print. True when the window's own transaction turned out to be
// printed already (an answer lost, a crash): it is then finished, not printed again. Nothing
// is printed while the printer has not told about an earlier document: a new one would move
// the counter that document is judged by.
bool settleEarlierPrints(MovimientoModel& model)
{
    // Reconciliation runs for this window's printer only; its lines explain each held or in-doubt
    // document.
    const ReconcileOutcome found = reconcilePrintJournal(model.dm().DbPrincipal, model.idImpresora());
    if (!found.inDoubtTransactions.isEmpty())
        notifier().message("Documentos EN DUDA en la impresora fiscal; revise \"Documentos en duda\":\n"
                               + found.lines.join("\n"),
                           Notifier::Kind::Warning);
    const QString documento = storedDocumento(model);
    const qlonglong id = model.tbMovimiento.integer("IDMOVIMIENTO");
    // Another transaction whose outcome the printer has not told yet blocks this print, even when
    // this one was never printed.
    if (!found.heldTransactions.isEmpty() && !found.heldTransactions.contains(id))
        fail("La impresora no responde y aun no dice si imprimio un documento anterior; no se imprime otro antes. "
             "Revise que este encendida y conectada y vuelva a intentarlo.\n"
             + found.lines.join("\n"));
    // Still marked as in process: not printed, so the caller goes on to print it.
    if (documento == kEnProceso)
        return false;
    // The window is moved onto the transaction so it shows what the database now holds before any
    // of the failures below.
    model.gotoMovimiento(id);
    if (found.heldTransactions.contains(id))
        fail("La impresora no respondio: aun no se sabe si el documento se imprimio. Queda en espera y se le pregunta de "
             "nuevo antes de la proxima impresion, en cada pasada y al abrir Movimientos; revise que este encendida y "
             "conectada.");
    if (documento.startsWith("EN DUDA"))
        fail("El documento quedo EN DUDA: la impresora no permite saber si se imprimio. Revise el papel y decida en "
             "\"Documentos en duda\".");
    // Finds a Stored entry of this transaction: printed and stored, but its source has not
    // received the number yet.
    const std::optional<JournalEntry> owed = [&]() -> std::optional<JournalEntry> {
        for (const JournalEntry& e : PrintJournal(model.dm().DbPrincipal).entries({JournalState::Stored}))
            if (e.idMovimiento == id)
                return e;
        return std::nullopt;
    }();
    if (owed)
        fail(QString("El documento ya se imprimio como %1; su origen aun no recibe el numero y se reintenta en cada "
                     "pasada. %2")
                 .arg(documento, owed->nota));
    // Numbered and owing nothing: the window is finished as after a print, and true tells dispatch
    // to stop.
    MovimientoModel::ImpresionCompletada = true;
    model.finishPrint();
    return true;
}

void checkBematechCustomer(const Dataset& h)
{
    // These limits apply only to printer 14: an 18-character IDT passes and 19 fails.
    if (h.text("IDT").size() > 18)
        fail("Identificacion de cliente no puede ser mayor de 18 Caracteres");
    if (h.text("NOMBRECLIENTE").size() > 150)
        fail("Nombre del cliente no puede ser mayor de 150 Caracteres");
    if (h.text("DIRECCION").size() > 133)
        fail("Direccion del cliente no puede ser mayor de 133 Caracteres");
}

void validateHeader(MovimientoModel& model)
{
    const Dataset& h = model.tbMovimiento;
    if (model.idImpresora() == 14)
        checkBematechCustomer(h);
    const qlonglong kind = h.integer("TRANSACCION");
    // 0 means no transaction chosen; any kind above 1 also needs a reference document.
    if (kind == 0)
        fail("Debe seleccionar la transaccion");
    if (kind > 1 && h.text("DOCUMENTOREF").trimmed().isEmpty())
        fail("Debe colocar el documento de referencia.");
    if (h.money("TOTAL").isZero())
        fail("Movimiento no puede ser con valor CERO.");
}

// Fast invoicing: lines left at zero are not printed, one payment takes the whole total.
void settleQuickInvoice(MovimientoModel& model)
{
    Dataset& l = model.tbMovimientoDetalle;
    // Walks backwards because remove shifts the later rows; walking forwards would skip the row
    // after each removed one.
    for (int row = l.recordCount() - 1; row >= 0; --row) {
        l.setCurrentIndex(row);
        if (l.money("SUBTOTAL").isZero())
            l.remove();
    }
    Dataset& p = model.tbMovimientoPago;
    // A payment row already being edited is reused; otherwise a row is appended when there is
    // none, or the current one is edited.
    if (!p.isEditing()) {
        if (p.isEmpty())
            p.append();
        else
            p.edit();
    }
    p.setValue("VALOR", QVariant::fromValue(model.tbMovimiento.money("TOTAL")));
    p.post();
}

void checkPayments(MovimientoModel& model)
{
    const Database& db = model.dm().DbPrincipal;
    const QVariant id = model.tbMovimiento.value("IDMOVIMIENTO");
    // Counted in the database, after settlePendingPayment has posted the pending payment.
    if (db.scalar("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?", {id}).toInt() == 0)
        fail("Debe ingresar detalle de pago.");
    // The sum comes back as text and is parsed into Money; text that does not parse counts as a
    // default Money.
    const Money paid = Money::parse(db.scalar("SELECT CAST(COALESCE(SUM(VALOR), 0) AS VARCHAR(40)) FROM "
                                              "MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?",
                                              {id})
                                        .toString())
                           .value_or(Money());
    // Paid and total must agree as two-decimal texts.
    if (paid.toString(2) != model.tbMovimiento.money("TOTAL").toString(2))
        fail("Detalle de Pago no cuadra con Total de Movimiento.");
}

// A customer not yet known by identification or name is added to the customers. The final
// consumer ("C/F") is anyone: its row gets no one's name or address, since every later
// capture with that code takes them from it and would print a stranger's address.
bool customerKnown(MovimientoModel& model)
{
    const Dataset& h = model.tbMovimiento;
    // Known when either the identification or the name matches any customer row.
    QSqlQuery known = model.dm().DbPrincipal.exec("SELECT FIRST 1 1 FROM CLIENTE WHERE IDT = ? OR NOMBRE = ?",
                                                  {h.value("IDT"), h.value("NOMBRECLIENTE")});
    return Database::next(known);
}

void ensureCustomer(MovimientoModel& model)
{
    TdmGeneral& dm = model.dm();
    Dataset& h = model.tbMovimiento;
    if (customerKnown(model))
        return;
    // Trimmed and case-insensitive, so " c/f" is the final consumer too.
    const bool anyone = h.text("IDT").trimmed().compare("C/F", Qt::CaseInsensitive) == 0;
    const QVariant nombre = anyone ? QVariant("CONSUMIDOR FINAL") : h.value("NOMBRECLIENTE");
    Dataset& c = *dm.tbCliente;
    c.append();
    c.setValue("DIRECCION", anyone ? QVariant("") : h.value("DIRECCION"));
    c.setValue("TELEFONO", anyone ? QVariant("") : h.value("TELEFONO"));
    c.setValue("OBSERVACION", anyone ? QVariant("") : h.value("OBSERVACIONES"));
    c.setValue("EMAIL", "");
    c.setValue("IDT", h.value("IDT"));
    c.setValue("NOMBRE", nombre);
    c.setValue("RAZONSOCIAL", nombre);
    c.setValue("IDCLASIFICACIONCLIENTE", 1);
    // Any other database error, or a unique violation after which the customer still cannot be
    // found, is thrown again after the append is cancelled.
    try {
        c.post();
    } catch (const DbError& e) {
        // Another desk sold to the same new customer a moment ago and stored it first.
        c.cancel();
        if (e.kind() == DbError::Kind::UniqueViolation && customerKnown(model))
            return;
        throw;
    }
    // The header takes the new customer's id and is posted, then reopened for editing as dispatch
    // expects.
    h.setValue("IDCLIENTE", c.value("IDCLIENTE"));
    h.post();
    h.edit();
}

void dispatch(MovimientoModel& model)
{
    // Reset first, so every failure below leaves the flag false.
    MovimientoModel::ImpresionCompletada = false;
    model.setWaitMessageVisible(true);
    // Lets the wait message paint while user input is kept out; skipped when no application object
    // exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Dataset& h = model.tbMovimiento;
    // Pending edits are posted so the SQL reads below see them; edit() keeps the window editable.
    if (h.isEditing()) {
        h.post();
        h.edit();
    }
    // True means the transaction was already printed and the window is finished: nothing is
    // printed again.
    if (settleEarlierPrints(model))
        return;
    validateHeader(model);
    model.settlePendingLine();
    if (model.quickInvoicing())
        settleQuickInvoice(model);
    model.settlePendingPayment();
    checkPayments(model);
    ensureCustomer(model);
    // Posted again because the payment and customer steps may have changed the header.
    if (h.isEditing()) {
        h.post();
        h.edit();
    }
    const PrintJob job = readPrintJob(model);
    // readPrintJob finds rows only while DOCUMENTO is still kEnProceso on this desk and the seller
    // exists, so a job read otherwise is empty and fails here.
    if (job.lines.isEmpty() || job.payments.isEmpty())
        fail("No se Creo el Reporte");
    WindowPrintContext context(model);
    const PrinterDriver driver = drivers().value(printerFamily(model.idImpresora()));
    // With no driver nothing is printed, and ActualizaEnlaces below returns "Sin numero de
    // documento!" while the row is still unnumbered.
    if (driver) {
        QString failure = driver(job, context);
        // A document whose answer was lost may have printed all the same: the printer's
        // counter says so before anything is tried again.
        if (!failure.isEmpty() && context.journalId() && storedDocumento(model) == kEnProceso &&
            settleEarlierPrints(model))
            failure.clear();
        // The note belongs to the document that printed it; a document that did not print
        // carries it again when it is retried.
        if (h.text("DOCUMENTO") != kEnProceso)
            model.lblUsuario.clear();
        // Reached only with a failure the counter could not clear; the row stays unnumbered.
        if (!failure.isEmpty())
            fail(failure);
    }
    // Runs again after the driver's context, whatever the driver did; a failure here fails the
    // print with the text that says the document is stored.
    const QString link = ActualizaEnlaces(model);
    if (!link.isEmpty())
        fail(link);
    // Reached only after a successful write-back.
    context.sourceUpdated();
}
}

// Replaces any driver registered earlier for the family.
void setPrinterDriver(PrinterFamily family, PrinterDriver driver) { drivers()[family] = std::move(driver); }

void setSourceWriteBack(std::function<QString(MovimientoModel&)> writeBack)
{
    sourceWriteBack() = std::move(writeBack);
}

void installPrintDispatch(MovimientoModel& model)
{
    model.printDispatch = actImprimirExecute;
    // The settle hook never throws an AppError: failures become an error note, and lines are shown
    // as information only when nothing is in doubt or held, else as a warning.
    model.settlePrintJournal = [](MovimientoModel& m) {
        try {
            const ReconcileOutcome found = reconcilePrintJournal(m.dm().DbPrincipal, m.idImpresora());
            if (!found.lines.isEmpty())
                notifier().message("Diario de impresion: " + found.lines.join("\n"),
                                   found.inDoubtTransactions.isEmpty() && found.heldTransactions.isEmpty()
                                       ? Notifier::Kind::Information
                                       : Notifier::Kind::Warning);
        } catch (const AppError& e) {
            notifier().message("No se pudo revisar el diario de impresion: " + e.message(), Notifier::Kind::Error);
        }
    };
}

void actImprimirExecute(MovimientoModel& model)
{
    // Only EAbort and AppError are caught; EAbort just hides the wait message, with no note.
    try {
        dispatch(model);
    } catch (const EAbort&) {
        model.setWaitMessageVisible(false);
    } catch (const AppError& e) {
        model.setWaitMessageVisible(false);
        notifier().message("ERROR: " + e.message(), Notifier::Kind::Error);
    }
}

QString ActualizaEnlaces(MovimientoModel& model)
{
    const QVariant id = model.tbMovimiento.value("IDMOVIMIENTO");
    const QString documento =
        model.dm().DbPrincipal.scalar("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {id}).toString();
    // An unnumbered row is never written back.
    if (documento == kEnProceso)
        return "Sin numero de documento!";
    // No write-back registered counts as success.
    const QString failure = sourceWriteBack() ? sourceWriteBack()(model) : QString();
    if (failure.isEmpty())
        return {};
    // Said so that nobody prints the document again: it is printed and stored, only the
    // source waits for its number (the print journal tells it at a later pass).
    return QString("El documento %1 se imprimio y quedo guardado, pero el origen no recibio su numero; se le "
                   "volvera a enviar en la proxima pasada, apertura o impresion. Causa: %2")
        .arg(documento.trimmed(), failure);
}

namespace {
// A NULL column becomes an empty QString.
QString text(const QSqlQuery& q, int column) { return q.value(column).isNull() ? QString() : q.value(column).toString(); }
// Parses the column text; NULL or unparsable text gives a default Money.
Money decimal(const QSqlQuery& q, int column) { return Money::parse(q.value(column).toString()).value_or(Money()); }
}

PrintJob readPrintJob(MovimientoModel& model)
{
    PrintJob job;
    TdmGeneral& dm = model.dm();
    const QVariant id = model.tbMovimiento.value("IDMOVIMIENTO");
    // Only the window's own transaction: two kinds may be in capture at once, on every desk.
    QSqlQuery q = dm.DbPrincipal.exec(
        "SELECT a.IDT, a.NOMBRECLIENTE, a.FECHA, c.NOMBRE, a.DOCUMENTO, a.DIRECCION, "
        "CAST(b.CANTIDAD AS VARCHAR(40)), b.CODIGO, b.DESCRIPCION, CAST(b.PRECIO AS VARCHAR(40)), "
        "CAST(b.DESCUENTO AS VARCHAR(40)), b.IDARANCEL, a.TRANSACCION, a.DOCUMENTOREF, a.ENLACE, a.USUARIO, "
        "a.PIEPAG1, a.PIEPAG2, a.PIEPAG3, a.PIEPAG4, a.PIEPAG5, a.PIEPAG6, a.OBSERVACIONES, a.SERIEREF, "
        "a.FECHAREF, a.TELEFONO, a.CLIENTEALIAS, a.CONDICIONVENTA, CAST(a.TOTAL AS VARCHAR(40)) "
        "FROM MOVIMIENTO a JOIN MOVIMIENTODETALLE b ON b.IDMOVIMIENTO = a.IDMOVIMIENTO "
        "JOIN VENDEDOR c ON c.IDVENDEDOR = a.IDVENDEDOR "
        "WHERE a.DOCUMENTO = ? AND a.IDMOVIMIENTO = ? AND a.PUESTO = ? ORDER BY b.IDMOVIMIENTODETALLE",
        {kEnProceso, id, model.desk()});
    while (Database::next(q)) {
        // The header columns are copied from the first row only; each row adds one line.
        if (job.lines.isEmpty()) {
            PrintHeader& h = job.header;
            h.IDT = text(q, 0);
            h.NOMBRECLIENTE = text(q, 1);
            h.FECHA = q.value(2).toDate();
            h.VENDEDOR = text(q, 3);
            h.DOCUMENTO = text(q, 4);
            h.DIRECCION = text(q, 5);
            h.IDTRANSACCIONINV = q.value(12).toInt();
            h.NUMEROREFFACT = text(q, 13);
            h.ENLACE = text(q, 14);
            h.USUARIO = text(q, 15);
            for (int i = 0; i < 6; ++i)
                h.PIEPAG[static_cast<size_t>(i)] = text(q, 16 + i);
            h.OBSERVACIONES = text(q, 22);
            h.SERIEREF = text(q, 23);
            h.FECHAREF = q.value(24).toDate();
            h.CLIENTETELEFONO = text(q, 25);
            h.CLIENTEALIAS = text(q, 26);
            h.CONDICIONVENTA = text(q, 27);
            job.total = decimal(q, 28);
        }
        PrintLine line;
        line.CANTIDAD = decimal(q, 6);
        line.CODIGO = text(q, 7);
        line.DESCRIPCION = text(q, 8);
        line.PRECIO = decimal(q, 9);
        line.DESCUENTO = decimal(q, 10);
        line.ARANCEL = q.value(11).toInt();
        line.DescTotal = descTotal(line.CANTIDAD, line.PRECIO, line.DESCUENTO);
        job.lines << line;
    }
    // Rows with the same payment, form and observation are summed into one payment, ordered by the
    // first row id of each group.
    QSqlQuery p = dm.DbPrincipal.exec(
        "SELECT d.DESCRIPCION, d.IDPAGO, CAST(SUM(b.VALOR) AS VARCHAR(40)), b.OBSERVACION, c.DESCRIPCION, "
        "b.IDFORMAPAGO FROM MOVIMIENTO a JOIN MOVIMIENTOPAGO b ON b.IDMOVIMIENTO = a.IDMOVIMIENTO "
        "JOIN FORMAPAGO c ON c.IDFORMAPAGO = b.IDFORMAPAGO JOIN PAGO d ON d.IDPAGO = c.IDPAGO "
        "WHERE a.DOCUMENTO = ? AND a.IDMOVIMIENTO = ? AND a.PUESTO = ? "
        "GROUP BY d.DESCRIPCION, d.IDPAGO, b.OBSERVACION, c.DESCRIPCION, b.IDFORMAPAGO "
        "ORDER BY MIN(b.IDMOVIMIENTOPAGO)",
        {kEnProceso, id, model.desk()});
    while (Database::next(p)) {
        PrintPayment pay;
        pay.DESCRIPCION = text(p, 0);
        pay.IDAGRUPADORPAGO = p.value(1).toInt();
        pay.TOTAL = decimal(p, 2);
        pay.OBSERVACION = text(p, 3);
        pay.DESCFORMAPAGO = text(p, 4);
        // What was received is set equal to the amount paid.
        pay.RECIBIDO = pay.TOTAL;
        pay.IDFORMAPAGO = p.value(5).toInt();
        job.payments << pay;
    }
    // Company flags and texts come from the current row of tbEmpresa.
    const Dataset& e = *dm.tbEmpresa;
    job.IDIMPRESORA = static_cast<int>(e.integer("IDIMPRESORA"));
    job.FLAGTRESDECIMALES = static_cast<int>(e.integer("FLAGTRESDECIMALES"));
    job.FLAGFACTURACIONRAPIDA = static_cast<int>(e.integer("FLAGFACTURACIONRAPIDA"));
    job.FLAGCOPIAAUTOMATICA = static_cast<int>(e.integer("FLAGCOPIAAUTOMATICA"));
    job.NUMCOPIAS = static_cast<int>(e.integer("NUMCOPIAS"));
    job.RAZONSOCIAL = e.text("RAZONSOCIAL");
    job.ACTIVACION = e.text("ACTIVACION");
    job.tipoInterfaz = settings().tipoInterfaz();
    job.marcaOrdenCompra = settings().marcaOrdenCompra();
    job.serieConDireccion = settings().serieConDireccion();
    // dispatch clears lblUsuario once the row is numbered, so a retried document carries the note
    // again.
    job.userNote = model.lblUsuario;
    return job;
}

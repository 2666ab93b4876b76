#include "PrintReconciliation.h"

#include "CaptureClaims.h"
#include "Database.h"
#include "JournalSource.h"
#include "MovimientoModel.h"
#include "Settings.h"

namespace {
QString kindWord(int transaccion)
{
    return transaccion == 2 ? "nota de credito" : transaccion == 3 ? "nota de debito" : "factura";
}

QString describe(const JournalEntry& e)
{
    QString source = !e.archivo.isEmpty() ? QString(" (%1)").arg(e.archivo.section('/', -1))
                     : !e.enlace.isEmpty() ? QString(" (enlace %1)").arg(e.enlace)
                                           : QString();
    return QString("%1 de la transaccion %2%3").arg(kindWord(e.transaccion)).arg(e.idMovimiento).arg(source);
}

// A finding that settles an entry: said with the others, and once on its own.
void settle(ReconcileOutcome& out, const QString& line)
{
    out.lines << line;
    out.settled << line;
}

// The transaction leaves the captures: an opening does not clean it up, nothing prints it.
void setInDoubt(const Database& db, const JournalEntry& e, const QString& why)
{
    db.inTransaction([&] {
        db.exec("UPDATE MOVIMIENTO SET DOCUMENTO = ? WHERE IDMOVIMIENTO = ? AND DOCUMENTO IN (?, ?)",
                {inDoubtMarker(e.id), e.idMovimiento, kEnProceso, heldMarker(e.id)});
        PrintJournal(db).move(e.id, JournalState::InDoubt, why);
    });
    if (journalSourceHooks().setAside)
        journalSourceHooks().setAside(e);
}

// A capture typed by hand is moved to a new key above every other, with its lines and
// payments, and becomes a capture again: the next opening of Movimientos resumes the last
// transaction (an older capture would be cleaned up). Returns the new key.
qlonglong makeLastCapture(const Database& db, const JournalEntry& e)
{
    const qlonglong key = db.scalar("SELECT COALESCE(MAX(IDMOVIMIENTO), 0) + 1 FROM MOVIMIENTO").toLongLong();
    QStringList columns, values;
    QSqlQuery q = db.exec("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MOVIMIENTO' "
                          "AND RDB$FIELD_NAME NOT IN ('IDMOVIMIENTO', 'DOCUMENTO') ORDER BY RDB$FIELD_POSITION");
    while (Database::next(q))
        columns << q.value(0).toString();
    db.exec(QString("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, DOCUMENTO, %1) SELECT ?, ?, %1 FROM MOVIMIENTO "
                    "WHERE IDMOVIMIENTO = ?")
                .arg(columns.join(", ")),
            {key, kEnProceso, e.idMovimiento});
    for (const char* table : {"MOVIMIENTODETALLE", "MOVIMIENTOPAGO"})
        db.exec(QString("UPDATE %1 SET IDMOVIMIENTO = ? WHERE IDMOVIMIENTO = ?").arg(table), {key, e.idMovimiento});
    db.exec("DELETE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {e.idMovimiento});
    return key;
}

// Each desk has at most one capture of each kind.
bool captureOpen(const Database& db, int transaccion)
{
    return db.scalar("SELECT COUNT(*) FROM MOVIMIENTO WHERE TRANSACCION = ? AND DOCUMENTO = ? AND PUESTO = ?",
                     {transaccion, kEnProceso, settings().desk()})
               .toInt() > 0;
}

// The printer did not answer: the entry stays sending and its transaction is held out of the
// captures an opening cleans up and out of the print queries; a file stays in the drop
// folder, which the pass does not look at while a document waits (nothing is printed ahead
// of it: a later document would move the counter this one is judged by).
void holdForPrinter(const Database& db, const JournalEntry& e, const QString& why)
{
    db.inTransaction([&] {
        db.exec("UPDATE MOVIMIENTO SET DOCUMENTO = ? WHERE IDMOVIMIENTO = ? AND DOCUMENTO = ?",
                {heldMarker(e.id), e.idMovimiento, kEnProceso});
        if (e.nota != why)
            PrintJournal(db).note(e.id, why);
    });
}

// Not printed. A transaction that was held goes back to what an unprinted document is after an
// opening: one with a source is dropped and its source (still in place) is taken again as new;
// one typed by hand becomes the desk's last capture, to be printed with "Guardar".
void settleNotPrinted(const Database& db, const JournalEntry& e, const QString& why, ReconcileOutcome& out)
{
    const bool held = db.scalar("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {e.idMovimiento})
                          .toString() == heldMarker(e.id);
    const bool hasSource = !e.archivo.isEmpty() || !e.enlace.isEmpty();
    if (held && !hasSource && captureOpen(db, e.transaccion)) {
        const QString note = why + QString("; hay otra %1 en captura: decida al terminarla").arg(kindWord(e.transaccion));
        setInDoubt(db, e, note);
        out.inDoubtTransactions << e.idMovimiento;
        settle(out, QString("%1 EN DUDA: %2").arg(describe(e), note));
        return;
    }
    QString note = why;
    db.inTransaction([&] {
        if (held && hasSource)
            db.exec("DELETE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ? AND DOCUMENTO = ?", {e.idMovimiento, heldMarker(e.id)});
        else if (held)
            note += QString("; es la captura %1").arg(makeLastCapture(db, e));
        PrintJournal(db).move(e.id, JournalState::NotPrinted, note);
    });
    settle(out, QString("%1: %2; se imprime de nuevo").arg(describe(e), note));
}

// Another transaction of the same kind that already holds `documento`, or 0: a fiscal number
// belongs to one document only.
qlonglong holderOf(const Database& db, const JournalEntry& e, const QString& documento)
{
    return db.scalar("SELECT COALESCE(MIN(IDMOVIMIENTO), 0) FROM MOVIMIENTO WHERE TRANSACCION = ? AND DOCUMENTO = ? "
                     "AND IDMOVIMIENTO <> ?",
                     {e.transaccion, documento, e.idMovimiento})
        .toLongLong();
}

// The printer's counter started over and gave `number` again: it is the one after the
// counter read before the document, so a transaction holding it is of an earlier turn.
bool givenAgainAfterTheTurn(const JournalEntry& e, qint64 number)
{
    const PrinterFamily family = printerFamily(e.idImpresora);
    return numbersStartAgain(family) && e.lastNumber && number == numberAfter(family, *e.lastNumber);
}

// The number into MOVIMIENTO, in the same commit as the step of the journal. Empty when it
// is stored, else why it cannot be.
QString storeNumber(const Database& db, const JournalEntry& e)
{
    int turn = 0;
    if (const qlonglong holder = holderOf(db, e, e.documento)) {
        if (!givenAgainAfterTheTurn(e, e.documento.section(' ', -1).toLongLong()))
            return QString("impreso como %1, pero ese numero ya lo tiene la transaccion %2").arg(e.documento).arg(holder);
        turn = turnOfNumber(db, e.transaccion, e.documento, e.idMovimiento);
    }
    QString why;
    db.inTransaction([&] {
        const int changed = db.exec("UPDATE MOVIMIENTO SET DOCUMENTO = ?, FECHA = COALESCE(?, FECHA), FLAGIMPRESO = 1, "
                                    "VUELTA = ? WHERE IDMOVIMIENTO = ? AND DOCUMENTO IN (?, ?, ?)",
                                    {e.documento, e.printerDate.isValid() ? QVariant(e.printerDate) : QVariant(), turn,
                                     e.idMovimiento, kEnProceso, inDoubtMarker(e.id), heldMarker(e.id)})
                                .numRowsAffected();
        QSqlQuery q = db.exec("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {e.idMovimiento});
        if (changed > 0 || (Database::next(q) && q.value(0).toString() == e.documento))
            PrintJournal(db).move(e.id, JournalState::Stored);
        else
            why = QString("impreso como %1, pero la transaccion %2 ya no espera ese numero")
                      .arg(e.documento)
                      .arg(e.idMovimiento);
    });
    return why;
}
}

int turnOfNumber(const Database& db, int transaccion, const QString& documento, qlonglong idMovimiento)
{
    return db.scalar("SELECT COALESCE(MAX(VUELTA) + 1, 0) FROM MOVIMIENTO WHERE TRANSACCION = ? AND DOCUMENTO = ? "
                     "AND IDMOVIMIENTO <> ?",
                     {transaccion, documento, idMovimiento})
        .toInt();
}

SendingVerdict judgeSending(const JournalEntry& e, const CounterReading& reading)
{
    using K = SendingVerdict::Kind;
    if (!reading.answered)
        return {K::Unanswered, {}, "la impresora no respondio: " + reading.why};
    const std::optional<PrinterCounters>& counters = reading.counters;
    if (!counters)
        return {K::InDoubt, {}, "la impresora no pudo informar su contador: " + reading.why};
    if (counters->serial.trimmed() != e.serial.trimmed())
        return {K::InDoubt, {},
                QString("la impresora conectada (%1) no es la que recibio el documento (%2)").arg(counters->serial, e.serial)};
    const std::optional<qint64> now = counters->lastOf(e.transaccion);
    if (!e.lastNumber || !now)
        return {K::InDoubt, {}, "la impresora no informo el ultimo numero de " + kindWord(e.transaccion)};
    if (*now == numberAfter(printerFamily(e.idImpresora), *e.lastNumber))
        return {K::Printed, fiscalNumber(e.serial, *now),
                QString("el contador paso de %1 a %2: impreso").arg(*e.lastNumber).arg(*now)};
    if (*now == *e.lastNumber)
        return {K::NotPrinted, {}, QString("el contador sigue en %1: no impreso").arg(*now)};
    return {K::InDoubt, {},
            QString("el contador paso de %1 a %2; no se sabe cual documento es este").arg(*e.lastNumber).arg(*now)};
}

JournalState finishPrinted(const Database& db, const JournalEntry& entry)
{
    JournalEntry e = entry;
    PrintJournal journal(db);
    if (e.state == JournalState::Printed) {
        // A number that cannot be stored is left to a person; it must not stop the other
        // documents or the next print.
        QString why;
        try {
            why = storeNumber(db, e);
        } catch (const AppError& error) {
            why = QString("impreso como %1, pero no se pudo guardar el numero: %2").arg(e.documento, error.message());
        }
        if (!why.isEmpty()) {
            setInDoubt(db, e, why);
            return JournalState::InDoubt;
        }
        e.state = JournalState::Stored;
    }
    if (e.state == JournalState::Stored) {
        const auto& finish = journalSourceHooks().finish;
        const bool hasSource = !e.archivo.isEmpty() || !e.enlace.isEmpty();
        const QString owed = finish     ? finish(e)
                             : hasSource ? QString("el origen se completa al abrir Movimientos o el servicio")
                                         : QString();
        if (!owed.isEmpty()) {
            journal.note(e.id, "origen pendiente: " + owed);
            return JournalState::Stored;
        }
        e.state = JournalState::WrittenBack;
        journal.move(e.id, e.state);
    }
    if (e.state == JournalState::WrittenBack)
        journal.move(e.id, JournalState::Done);
    return JournalState::Done;
}

namespace {
// A document another program of this desk is printing or finishing right now (the window
// beside the print service) is that program's: it is left out. The monitoring tables are
// asked only when there is something to leave out.
QVector<JournalEntry> notHeldElsewhere(const Database& db, QVector<JournalEntry> entries)
{
    if (entries.isEmpty())
        return entries;
    const QSet<qlonglong> held = capturesHeldElsewhere(db);
    entries.removeIf([&held](const JournalEntry& e) { return held.contains(e.idMovimiento); });
    return entries;
}
}

ReconcileOutcome reconcilePrintJournal(const Database& db, int idImpresora)
{
    ReconcileOutcome out;
    PrintJournal journal(db);
    const QVector<JournalEntry> open = notHeldElsewhere(db, journal.unfinished());
    std::optional<CounterReading> reading;
    for (JournalEntry e : open) {
        if (e.state == JournalState::Sending) {
            if (!reading)
                reading = readPrinterCounters(idImpresora);
            const SendingVerdict v = judgeSending(e, *reading);
            if (v.kind == SendingVerdict::Kind::Unanswered) {
                holdForPrinter(db, e, v.why);
                out.heldTransactions << e.idMovimiento;
                out.lines << QString("%1 espera a la impresora: %2").arg(describe(e), v.why);
                continue;
            }
            if (v.kind == SendingVerdict::Kind::NotPrinted) {
                settleNotPrinted(db, e, v.why, out);
                continue;
            }
            if (v.kind == SendingVerdict::Kind::InDoubt) {
                setInDoubt(db, e, v.why);
                out.inDoubtTransactions << e.idMovimiento;
                settle(out, QString("%1 EN DUDA: %2").arg(describe(e), v.why));
                continue;
            }
            journal.move(e.id, JournalState::Printed, v.why, v.documento);
            e.state = JournalState::Printed;
            e.documento = v.documento;
            out.printedTransactions << e.idMovimiento;
            settle(out, QString("%1: %2 (%3)").arg(describe(e), v.why, v.documento));
        }
        const bool owedBefore = e.state == JournalState::Stored;
        const JournalState after = finishPrinted(db, e);
        if (after == JournalState::Stored)
            ++out.stillOwed;
        else if (owedBefore && after == JournalState::Done)
            settle(out, QString("%1: el origen recibio su numero %2").arg(describe(e), e.documento));
        else if (after == JournalState::InDoubt) {
            out.inDoubtTransactions << e.idMovimiento;
            settle(out, QString("%1 EN DUDA: %2").arg(describe(e), PrintJournal(db).entry(e.id)->nota));
        }
    }
    return out;
}

namespace {
JournalEntry inDoubtEntry(const Database& db, qlonglong journalId)
{
    const std::optional<JournalEntry> e = PrintJournal(db).entry(journalId);
    if (!e || e->state != JournalState::InDoubt)
        throw AppError(QString("El documento %1 del diario de impresion no esta en duda.").arg(journalId));
    return *e;
}
}

namespace {
qint64 typedNumber(const QString& number)
{
    bool ok = false;
    const qint64 n = number.trimmed().toLongLong(&ok);
    if (!ok || n <= 0 || n > 99999999)
        throw AppError(QString("'%1' no es un numero de documento: escriba el numero impreso en el papel, de 1 a 8 "
                               "cifras.")
                           .arg(number.trimmed()));
    return n;
}
}

QString unexpectedNumberWarning(const Database& db, qlonglong journalId, const QString& number)
{
    JournalEntry e = inDoubtEntry(db, journalId);
    const qint64 n = typedNumber(number);
    e.documento = fiscalNumber(e.serial, n);
    // A number another transaction holds is refused outright: no question before it.
    if (!e.lastNumber || (holderOf(db, e, e.documento) && !givenAgainAfterTheTurn(e, n)))
        return {};
    const qint64 expected = numberAfter(printerFamily(e.idImpresora), *e.lastNumber);
    if (n == expected)
        return {};
    return QString("Antes de este documento el ultimo numero de la impresora era %1, asi que el papel deberia decir "
                   "%2, no %3. ¿Guardar %3 de todos modos?")
        .arg(*e.lastNumber)
        .arg(expected)
        .arg(n);
}

void markInDoubtPrinted(const Database& db, qlonglong journalId, const QString& number)
{
    JournalEntry e = inDoubtEntry(db, journalId);
    const qint64 n = typedNumber(number);
    e.documento = fiscalNumber(e.serial, n);
    if (const qlonglong holder = holderOf(db, e, e.documento); holder && !givenAgainAfterTheTurn(e, n))
        throw AppError(QString("El numero %1 ya lo tiene la transaccion %2. Revise el numero impreso en el papel; el "
                               "documento sigue en duda.")
                           .arg(e.documento)
                           .arg(holder));
    // The journal and MOVIMIENTO change together: a number that cannot be stored leaves the
    // entry in doubt as it was.
    db.inTransaction([&] {
        PrintJournal(db).move(e.id, JournalState::Printed, "impreso segun el operador", e.documento);
        if (const QString why = storeNumber(db, e); !why.isEmpty())
            throw AppError(QString("No se guardo el numero: %1. El documento sigue en duda.").arg(why));
    });
    e.state = JournalState::Stored;
    finishPrinted(db, e);
}

void markInDoubtToPrintAgain(const Database& db, qlonglong journalId)
{
    const JournalEntry e = inDoubtEntry(db, journalId);
    const bool hasSource = !e.archivo.isEmpty() || !e.enlace.isEmpty();
    db.inTransaction([&] {
        if (hasSource) {
            // The source brings the document again as a new transaction.
            db.exec("DELETE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ? AND DOCUMENTO = ?",
                    {e.idMovimiento, inDoubtMarker(e.id)});
        } else {
            if (captureOpen(db, e.transaccion))
                throw AppError(QString("Hay otra %1 en captura. Imprimala o cancelela en Movimientos y vuelva a "
                                       "intentarlo.")
                                   .arg(kindWord(e.transaccion)));
            const qlonglong key = makeLastCapture(db, e);
            PrintJournal(db).move(e.id, JournalState::NotPrinted,
                                  QString("a imprimir de nuevo, segun el operador: es la captura %1").arg(key));
            return;
        }
        PrintJournal(db).move(e.id, JournalState::NotPrinted, "a imprimir de nuevo, segun el operador");
    });
    if (hasSource && journalSourceHooks().giveBack)
        journalSourceHooks().giveBack(e);
}

QString journalPendingSummary(const Database& db)
{
    const PrintJournal journal(db);
    QStringList parts;
    QStringList doubts;
    for (const JournalEntry& e : journal.entries({JournalState::InDoubt}))
        doubts << describe(e);
    if (!doubts.isEmpty())
        parts << QString("%1 documento(s) EN DUDA esperan una decision en \"Documentos en duda\": %2")
                     .arg(doubts.size())
                     .arg(doubts.join("; "));
    const int owed = static_cast<int>(notHeldElsewhere(db, journal.entries({JournalState::Stored})).size());
    if (owed > 0)
        parts << QString("%1 documento(s) impreso(s) cuyo origen aun no recibe el numero (se reintenta)").arg(owed);
    return parts.join(". ");
}

QString journalWaitingSummary(const Database& db)
{
    QStringList waiting;
    for (const JournalEntry& e : PrintJournal(db).entries({JournalState::Sending}))
        waiting << QString("%1 (%2)").arg(describe(e), e.nota);
    if (waiting.isEmpty())
        return {};
    return QString("%1 documento(s) esperan a que la impresora diga si los imprimio; no se imprime nada mas antes: %2")
        .arg(waiting.size())
        .arg(waiting.join("; "));
}

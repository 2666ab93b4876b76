#pragma once
// Reconciliation: the journal entries that did not finish are compared with what the
// printer says, at window opening, at --service start and before each print.
//   Sending: the printer's last number of that kind moved by one since the entry was
//     written: the document was printed (its number is stored, its source finished, and it
//     is not printed again); it did not move: not printed, it is printed as usual; any other
//     movement, another printer, or a printer that answers but cannot tell: in doubt, for a
//     person. A printer that does not answer at all leaves the entry sending, its transaction
//     held (heldMarker) and its source where it is; it is asked again at the next
//     reconciliation, and nothing else is printed on it before it has told.
//   Printed, Stored, WrittenBack: the steps left are carried out (a write-back that fails
//     stays owed and is tried again next time).
#include "PrintJournal.h"
#include "PrinterCounters.h"

#include <QStringList>

class Database;

struct SendingVerdict {
    enum class Kind { Printed, NotPrinted, InDoubt, Unanswered } kind;
    QString documento;  // Printed: the number the document got
    QString why;        // the words for the journal's note
};
SendingVerdict judgeSending(const JournalEntry& entry, const CounterReading& reading);

struct ReconcileOutcome {
    QList<qlonglong> printedTransactions;  // IDMOVIMIENTO found printed (they must not be printed again)
    QList<qlonglong> inDoubtTransactions;  // IDMOVIMIENTO just set aside in doubt
    QList<qlonglong> heldTransactions;     // IDMOVIMIENTO still sending: the printer did not answer
    int stillOwed = 0;                     // sources that have not learned their number yet
    QStringList lines;                     // one line per finding, for the service log
    // The findings that settled an entry (printed, not printed, in doubt, its source told
    // at last), without the ones still waiting for the printer: each is said once.
    QStringList settled;
};

// Goes over the unfinished entries; the printer of model `idImpresora` is read only when an
// entry in Sending needs it.
ReconcileOutcome reconcilePrintJournal(const Database& db, int idImpresora);

// The steps after the printer printed: the number into MOVIMIENTO, the source finished.
// Returns the entry's state afterwards.
JournalState finishPrinted(const Database& db, const JournalEntry& entry);

// A person's decisions on an entry in doubt. `number` is the document number read on the
// paper. AppError when the entry is not in doubt, the number is not one, or another
// transaction of that kind holds it (the entry then stays in doubt, unchanged).
void markInDoubtPrinted(const Database& db, qlonglong journalId, const QString& number);
void markInDoubtToPrintAgain(const Database& db, qlonglong journalId);
// Before markInDoubtPrinted: a question for the operator when `number` is not the one after
// the printer's last number read before the document; empty when it is, or when none was read.
QString unexpectedNumberWarning(const Database& db, qlonglong journalId, const QString& number);

// The turn of its printer's counter a fiscal number is stored with (MOVIMIENTO.VUELTA): 0 when
// no other transaction of that kind holds it, else one above the latest that does. Only for
// a number the printer gave again after its counter started over.
int turnOfNumber(const Database& db, int transaccion, const QString& documento, qlonglong idMovimiento);

// One line on what waits for a person or a source: the documents in doubt and the sources
// still owed their number; empty when nothing does.
QString journalPendingSummary(const Database& db);
// One line on the documents still sending, waiting for the printer to answer; empty when none.
QString journalWaitingSummary(const Database& db);

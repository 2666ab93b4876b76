#pragma once
// The print journal (table DIARIOIMPRESION): one row per document sent to a fiscal printer.
// The row is committed before the first byte of the document goes out, holding the printer's
// last number of that kind as read just before; it then moves on one committed step at a
// time. After a crash, a kill or a lost answer, a row that did not finish says what must be
// found out from the printer (PrintReconciliation.h). See docs/journal.md.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

class Database;

enum class JournalState {
    Sending,      // "ENVIANDO": the document may be on its way to the printer
    Printed,      // "IMPRESO": the printer gave the number; not yet in MOVIMIENTO
    Stored,       // "GUARDADO": the number is in MOVIMIENTO; the source still has to learn it
    WrittenBack,  // "DEVUELTO": the source has it (write-back done, or the file left the folder)
    Done,         // "TERMINADO"
    InDoubt,      // "EN DUDA": the printer cannot tell; a person decides
    NotPrinted,   // "NO IMPRESO": the printer shows it was not printed (or a person said to print it again)
};
QString journalStateName(JournalState state);
// The operator's words for a state, for lists and log lines.
QString journalStateCaption(JournalState state);

struct JournalEntry {
    qlonglong id = 0;
    qlonglong idMovimiento = 0;
    int transaccion = 0;  // 1 invoice, 2 credit note, 3 debit note
    QString enlace;
    int tipoInterfaz = 0;
    QString archivo;       // file kinds: the document's file in the drop folder
    QString selloArchivo;  // that file's size and modification time when it was taken
    int idImpresora = 0;
    QString serial;                    // the printer's registration number
    std::optional<qint64> lastNumber;  // its last number of this kind, read just before; none: it did not tell
    QDate printerDate;
    JournalState state = JournalState::Sending;
    QString documento;  // the fiscal number, once known
    QString nota;       // what reconciliation found, or why the source is still owed
    QDateTime creado;
};

// The DOCUMENTO an in-doubt transaction carries instead of "EN PROCESO": it keeps the
// transaction out of the captures an opening cleans up, and out of the print queries.
QString inDoubtMarker(qlonglong journalId);
// The DOCUMENTO a transaction carries while its printer has not answered whether it printed
// it: kept out of the captures and the print queries like one in doubt, until the printer
// tells.
QString heldMarker(qlonglong journalId);

class PrintJournal {
public:
    explicit PrintJournal(const Database& db) : db_(db) {}

    // Inserts the entry in state Sending and commits; returns its key.
    qlonglong open(const JournalEntry& entry);
    // Moves an entry to `state` and commits. A non-null `documento` or `nota` is stored too.
    void move(qlonglong id, JournalState state, const QString& nota = {}, const QString& documento = {});
    // Keeps a note without changing the state (a write-back that failed again).
    void note(qlonglong id, const QString& nota);
    std::optional<JournalEntry> entry(qlonglong id) const;
    // Entries in any of `states`, oldest first.
    QVector<JournalEntry> entries(const QList<JournalState>& states) const;
    // Sending, Printed, Stored and WrittenBack: something is still to be done for them.
    QVector<JournalEntry> unfinished() const;

private:
    const Database& db_;
};

#pragma once
// What the print journal does with the source of an imported document: a file leaves the
// drop folder (or waits in "EnDuda" while its document is in doubt, and comes back when a
// person decides to print it again); a database source gets its write-back.
#include "PrintJournal.h"

#include <functional>

// The source learns the number. `writeBack` runs the write-back of a transaction (empty on
// success); without it a source that needs one stays owed. Empty on success.
QString finishJournalSource(const JournalEntry& entry, const std::function<QString(qlonglong)>& writeBack);
void setAsideJournalSource(const JournalEntry& entry);
void giveBackJournalSource(const JournalEntry& entry);
// The pass removed the printed file of transaction `idMovimiento`: its entry is done.
void journalFileLeft(const Database& db, qlonglong idMovimiento);
// True when the document of the drop-folder file at `path` is still being printed or
// settled by another running program of this desk (the window beside the print service).
bool fileHeldElsewhere(const Database& db, const QString& path);
// The hooks without an import engine (the window of documents in doubt): files are handled,
// write-backs wait for the next opening of Movimientos or of the service.
void installJournalFileHooks();

#pragma once
// What the print journal needs from the source of an imported document. The import engine
// fills these in; without it (capture by hand) a document has no source to finish.
#include "PrintJournal.h"

#include <functional>

struct JournalSource {
    int tipoInterfaz = 0;
    QString archivo;       // file kinds: the document's file
    QString selloArchivo;  // its size and modification time
};

struct JournalSourceHooks {
    // The source of the document being printed now (nothing when it is a capture by hand).
    std::function<JournalSource()> current;
    // The source learns the number: the write-back, or the file leaves the drop folder.
    // Empty on success, else why it is still owed (it is tried again later).
    std::function<QString(const JournalEntry&)> finish;
    // In doubt: the source is kept from being taken and printed again by itself.
    std::function<void(const JournalEntry&)> setAside;
    // A person decided to print it again: the source is taken again as new.
    std::function<void(const JournalEntry&)> giveBack;
};

void setJournalSourceHooks(JournalSourceHooks hooks);
const JournalSourceHooks& journalSourceHooks();

#include "JournalSource.h"

namespace {
JournalSourceHooks& hooks()
{
    static JournalSourceHooks installed;
    return installed;
}
}

void setJournalSourceHooks(JournalSourceHooks h) { hooks() = std::move(h); }
const JournalSourceHooks& journalSourceHooks() { return hooks(); }

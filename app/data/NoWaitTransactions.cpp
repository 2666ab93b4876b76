// Every transaction of the program reads committed data and never waits for a lock.
//
// Qt's Firebird driver starts its transactions with the engine's defaults: a snapshot
// that waits for as long as another connection holds a row, so a save froze until the
// other desk let go. The data module's rule is read committed with record versions and
// no waiting, so that a conflict fails at once and the operator is told. The driver has
// no way to pass transaction parameters; it calls the client library's
// isc_start_transaction, and the program provides that entry point itself (the build
// exports it from every executable, so the driver plugin finds it first). Where the
// caller names its own parameters they are kept.
//
// A statement that only reads, run outside a transaction of the program's own, gets a
// read-only transaction: the server starts and ends those without touching its list of
// transactions, which every desk on one server otherwise writes to for every look-up.
#include "NoWaitTransactions.h"

#include <ibase.h>

#include <cstdarg>
#include <vector>

namespace {
// The client library's layout of one database entry of isc_start_multiple.
struct TransactionEntry {
    isc_db_handle* database;
    int parametersLength;
    const char* parameters;
};

const char kReadCommittedNoWait[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_nowait};
const char kReadOnlyReadCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                       isc_tpb_rec_version, isc_tpb_nowait};

thread_local bool readOnly = false;
}

ReadOnlyTransactions::ReadOnlyTransactions(bool on) : previous_(readOnly) { readOnly = on; }
ReadOnlyTransactions::~ReadOnlyTransactions() { readOnly = previous_; }

extern "C" ISC_STATUS isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction, short count, ...)
{
    std::vector<TransactionEntry> entries(count > 0 ? count : 0);
    va_list arguments;
    va_start(arguments, count);
    for (TransactionEntry& entry : entries) {
        entry.database = va_arg(arguments, isc_db_handle*);
        entry.parametersLength = va_arg(arguments, int);
        entry.parameters = va_arg(arguments, const char*);
        if (entry.parametersLength == 0 || !entry.parameters) {
            entry.parameters = readOnly ? kReadOnlyReadCommitted : kReadCommittedNoWait;
            entry.parametersLength = readOnly ? sizeof kReadOnlyReadCommitted : sizeof kReadCommittedNoWait;
        }
    }
    va_end(arguments);
    return isc_start_multiple(status, transaction, count, entries.data());
}

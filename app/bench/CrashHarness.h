#pragma once
// The crash harness: a folder of pipe-separated files, `tarnelkav --service` with the pauses
// at zero, killed with SIGKILL at random moments and started again until every file is
// gone; then the printer's own record and the database tell what was printed, lost or
// printed twice. CTest runs a short form, bench_crash a long one.
#include <QString>
#include <QStringList>

struct CrashRunOptions {
    QString program;      // the tarnelkav executable
    int files = 50;
    int kills = 10;
    int idImpresora = 3;  // 3: the virtual HKA printer; 5 to 13: the spooler simulator; 14: the virtual Bematech
    bool killSpooler = false;  // spooler models: some kills hit the simulator instead
    bool killAtStatus = false;  // spooler models: half the starts, the simulator dies answering a status request
    quint32 seed = 1;
};

struct CrashRunResult {
    int printed = 0;    // fiscal documents on the printer's record
    int kills = 0;      // SIGKILLs that hit a running process
    int lost = 0;       // source documents never printed
    int doubled = 0;    // extra prints of a source document
    int unstored = 0;   // printed numbers the database does not hold against their transaction
    int filesLeft = 0;  // files still in the drop folder (or set aside in doubt)
    int inDoubt = 0;    // journal entries a person must decide on
    int stillSending = 0;  // journal entries still waiting for the printer to answer
    int heldForPrinter = 0;  // entries the printer did not answer about at first, settled later
    int foundPrinted = 0;  // documents a kill or a lost answer left unstored, found printed by the counter
    int starts = 0;     // service starts in all
    double seconds = 0;
    QStringList problems;  // what went wrong, for a failure's report
};

CrashRunResult runCrashHarness(const CrashRunOptions& options);

#pragma once
// tarnelkav --service [--once]: the import of the configured kind without a window, for
// a machine that only prints what the back office drops or inserts.
//
// Exit status: 0 when it ends on a signal or (with --once) once nothing is pending;
// 1 when a pass stopped on an error or the set-up failed (printer, source); 2 when it
// cannot start (database, or an import kind without a polled pass).
int runImportService(bool once);

#pragma once
// Which captures ("EN PROCESO" headers) a running program is typing or printing. The window
// and the print service of one desk share the desk's captures; each program marks the one it
// holds on its own connection, so the mark goes away with the program, killed or not, and a
// capture nobody holds is a leftover of an interrupted run.
#include <QSet>

class Database;

// Marks `idMovimiento` as the capture this program holds (one at a time).
void claimCapture(const Database& db, qlonglong idMovimiento);
// The captures other running programs on this database hold.
QSet<qlonglong> capturesHeldElsewhere(const Database& db);

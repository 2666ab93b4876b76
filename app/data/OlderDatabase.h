#pragma once
// Opening a database a shop already has: make sure it is one of ours and readable before
// anything in it changes, and read an older one's texts with their letters.
#include <QString>

class Database;

// Refuses a database without this program's tables (an older installation counts) or
// whose texts the engine cannot read, before the start changes anything. Throws AppError.
void checkOwnDatabase(const Database& db, const QString& name);

// A database made without a character set (NONE) holds the bytes its Windows clients
// sent: Windows-1252 text. Its text columns and its default are declared WIN1252, so the
// engine hands every name over with its letters; no stored byte changes. Returns whether
// it did so. Throws AppError when the engine refuses.
bool declareWindows1252Text(const Database& db);

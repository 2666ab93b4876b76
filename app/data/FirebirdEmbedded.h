#pragma once
// Preparing the embedded Firebird engine for this process and creating a new database.
#include <QString>

// Points the client library at a configuration of our own (SuperClassic, so an
// administrator's tools can open the file while the program runs) with its lock and
// temporary folders inside `dataFolder`. Must run before the client library is first
// used; the engine reads it once, so later calls in the same process do nothing.
// Returns an error text, empty on success.
QString prepareFirebirdEnvironment(const QString& dataFolder);

// The engine maps its lock and work files into memory; on a full disk touching them kills the
// process (SIGBUS) without a word, so a start needs this much free room beside them.
inline constexpr qint64 kEngineRoomBytes = 8 * 1024 * 1024;
// An error text when the disk of `folder` has less than `neededBytes` free; empty otherwise.
QString engineRoomProblem(const QString& folder, qint64 neededBytes);

// Creates an empty UTF8 database file at `path` (which must not exist), with forced
// writes off so that building its schema is quick. Error text or empty.
QString createFirebirdDatabase(const QString& path);
// Forced writes make every commit reach the disk before it returns. Error text or empty.
QString setForcedWrites(const QString& path, bool on);

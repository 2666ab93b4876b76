#pragma once
// Preparing the embedded Firebird engine for this process and creating a new database.
#include <QString>

// Points the client library at a configuration of our own (SuperClassic, so an
// administrator's tools can open the file while the program runs) with its lock and
// temporary folders inside `dataFolder`. Must run before the client library is first
// used; later calls with another folder have no effect on the engine. Returns an error
// text, empty on success.
QString prepareFirebirdEnvironment(const QString& dataFolder);

// Creates an empty UTF8 database file at `path` (which must not exist). Error text or empty.
QString createFirebirdDatabase(const QString& path);

#pragma once
// The database of a first start. It is built whole under a temporary name beside its
// final one and moved into place only when complete, so a start that is killed or loses
// power leaves either no database or a whole one, never a half-made file that every
// later start would trip over; the next start removes what was left half-built.
#include <QString>

enum class DatabaseCreation { AlreadyThere, Created };

// Creates the database at `path` unless it exists. Programs starting at the same time
// take turns, so only the first one builds it. Throws AppError.
DatabaseCreation ensureInstallationDatabase(const QString& path, const QString& password, bool forcedWrites);
// The name under which the database at `path` is built.
QString databaseUnderConstruction(const QString& path);

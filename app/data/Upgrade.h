#pragma once
// Bringing a database to the current schema, and creating a new installation's database.
#include <QString>
#include <QStringList>

class Database;

struct UpgradeReport {
    QList<int> applied;   // steps that changed something
    QList<int> present;   // steps whose change was already there (their failure is ignored)
};

// Runs the upgrade steps in order; every failure is ignored, as an older database
// simply lacks what a step adds and a current one already has it.
UpgradeReport CorrerScripts(const Database& db);
// Rows stored before transactions carried their desk belonged to the one desk of that
// time: the first desk that starts on the upgraded database takes them over, so its
// interrupted capture is resumed and its window shows its last document as before.
void adoptRowsWithoutDesk(const Database& db, const QString& desk);
// Makes the NUMERIC(18,3) line quantity hold; throws AppError when the server refuses.
void ensureQuantityDomain(const Database& db);
// A new file gets the base tables, then the upgrade steps, then the seed rows.
// Returns an error text, empty on success.
// `forcedWrites` is the durability the finished database keeps.
QString createInstallationDatabase(const QString& path, const QString& password, bool forcedWrites);
// The base tables without any upgrade, as an older installation had them (tests and tools).
void createBaseTables(const Database& db);

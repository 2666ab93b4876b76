#include "Upgrade.h"

#include "Database.h"
#include "FirebirdEmbedded.h"
#include "Schema.h"

#include <QFile>

namespace {
bool tryStatement(const Database& db, const QString& sql)
{
    try {
        db.exec(sql);
        return true;
    } catch (const AppError&) {
        return false;
    }
}
}

UpgradeReport CorrerScripts(const Database& db)
{
    UpgradeReport report;
    for (const UpgradeStep& step : upgradeSteps()) {
        bool changed = false;
        for (const QString& statement : step.statements)
            changed = tryStatement(db, statement) || changed;
        (changed ? report.applied : report.present) << step.number;
    }
    return report;
}

void ensureQuantityDomain(const Database& db)
{
    try {
        db.exec(quantityDomainStatement());
    } catch (const DbError& e) {
        throw AppError("No se pudo fijar la precision de CANTIDAD: " + e.detail());
    }
}

void createBaseTables(const Database& db)
{
    for (const QString& statement : baseTableStatements())
        db.exec(statement);
}

QString createInstallationDatabase(const QString& path, const QString& password)
{
    const QString created = createFirebirdDatabase(path);
    if (!created.isEmpty())
        return created;
    try {
        Database db("tarnelkav-setup");
        db.open(path, password);
        createBaseTables(db);
        CorrerScripts(db);
        for (const QString& statement : seedStatements())
            db.exec(statement);
        db.close();
    } catch (const AppError& e) {
        // A half-made database would look like a damaged installation at the next start.
        QFile::remove(path);
        return e.message();
    }
    return {};
}

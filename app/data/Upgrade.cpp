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

bool alreadyOnDomain(const Database& db, const UpgradeStep& step)
{
    if (step.domain.isEmpty())
        return false;
    try {
        QSqlQuery field = db.exec("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                  "AND RDB$FIELD_NAME = ? AND RDB$FIELD_SOURCE = ?",
                                  {step.table, step.column, step.domain});
        return Database::next(field);
    } catch (const AppError&) {
        return false;
    }
}
}

UpgradeReport CorrerScripts(const Database& db)
{
    UpgradeReport report;
    for (const UpgradeStep& step : upgradeSteps()) {
        if (alreadyOnDomain(db, step)) {
            report.present << step.number;
            continue;
        }
        bool changed = false;
        for (const QString& statement : step.statements)
            changed = tryStatement(db, statement) || changed;
        (changed ? report.applied : report.present) << step.number;
    }
    return report;
}

void adoptRowsWithoutDesk(const Database& db, const QString& desk)
{
    try {
        db.inTransaction([&] {
            for (const char* table : {"MOVIMIENTO", "DIARIOIMPRESION"})
                db.exec(QString("UPDATE %1 SET PUESTO = ? WHERE PUESTO = ''").arg(table), {desk});
        });
    } catch (const DbError& e) {
        // Another desk starting at the same moment is taking them over.
        if (e.kind() != DbError::Kind::LockConflict)
            throw;
    }
}

void ensureQuantityDomain(const Database& db)
{
    // Already NUMERIC(18,3): re-asserting it would only cost a metadata commit.
    QSqlQuery inPlace =
        db.exec("SELECT 1 FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "WHERE RF.RDB$RELATION_NAME = 'MOVIMIENTODETALLE' AND RF.RDB$FIELD_NAME = 'CANTIDAD' "
                "AND F.RDB$FIELD_TYPE = 16 AND F.RDB$FIELD_PRECISION = 18 AND F.RDB$FIELD_SCALE = -3");
    if (Database::next(inPlace))
        return;
    try {
        db.exec(quantityDomainStatement());
    } catch (const DbError& e) {
        throw AppError("No se pudo fijar la precision de CANTIDAD: " + e.message());
    }
}

void createBaseTables(const Database& db)
{
    for (const QString& statement : baseTableStatements())
        db.exec(statement);
}

QString createInstallationDatabase(const QString& path, const QString& password, bool forcedWrites)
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
        const QString durability = setForcedWrites(path, forcedWrites);
        if (!durability.isEmpty())
            throw AppError(durability);
    } catch (const AppError& e) {
        // A half-made database would look like a damaged installation at the next start.
        QFile::remove(path);
        return e.message();
    }
    return {};
}

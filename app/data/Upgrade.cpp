#include "Upgrade.h"

#include "Database.h"
#include "FirebirdEmbedded.h"
#include "Schema.h"

#include <QFile>
#include <QRegularExpression>

namespace {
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

bool indexExists(const Database& db, const QString& name)
{
    QSqlQuery q = db.exec("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", {name});
    return Database::next(q);
}

bool tableExists(const Database& db, const QString& name)
{
    QSqlQuery q = db.exec("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name});
    return Database::next(q);
}

// An index a statement creates; empty for any other statement.
QString createdIndex(const QString& statement)
{
    static const QRegularExpression create("^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|DESC)\\w*\\s+)?INDEX\\s+(\\w+)",
                                           QRegularExpression::CaseInsensitiveOption);
    return create.match(statement.trimmed()).captured(1).toUpper();
}

// Older captures of a kind on one desk are leftovers of interrupted sessions (an opening
// keeps only the last): all but the newest go, with their lines and payments. A capture the
// print journal still follows is kept, as it may have been printed.
void dropOlderDuplicateCaptures(const Database& db)
{
    const QString followed = tableExists(db, "DIARIOIMPRESION")
                                 ? "AND M.IDMOVIMIENTO NOT IN (SELECT IDMOVIMIENTO FROM DIARIOIMPRESION "
                                   "WHERE ESTADO NOT IN ('TERMINADO', 'NO IMPRESO')) "
                                 : "";
    const QString older = "SELECT M.IDMOVIMIENTO FROM MOVIMIENTO M WHERE M.DOCUMENTO = 'EN PROCESO' " + followed +
                          "AND EXISTS (SELECT 1 FROM MOVIMIENTO N WHERE N.DOCUMENTO = M.DOCUMENTO "
                          "AND N.TRANSACCION = M.TRANSACCION AND N.PUESTO = M.PUESTO AND N.IDMOVIMIENTO > M.IDMOVIMIENTO)";
    db.inTransaction([&] {
        for (const char* table : {"MOVIMIENTODETALLE", "MOVIMIENTOPAGO", "MOVIMIENTO"})
            db.exec(QString("DELETE FROM %1 WHERE IDMOVIMIENTO IN (%2)").arg(table, older));
    });
}

// The rows that share a kind, a number and a desk, named for a person to mend.
QStringList repeatedDocuments(const Database& db)
{
    QSqlQuery q = db.exec("SELECT M.TRANSACCION, M.DOCUMENTO, M.PUESTO, M.IDMOVIMIENTO FROM MOVIMIENTO M "
                          "WHERE EXISTS (SELECT 1 FROM MOVIMIENTO N WHERE N.TRANSACCION = M.TRANSACCION AND "
                          "N.DOCUMENTO = M.DOCUMENTO AND N.PUESTO = M.PUESTO AND N.IDMOVIMIENTO <> M.IDMOVIMIENTO) "
                          "ORDER BY 1, 2, 3, 4");
    QStringList groups;
    QString lastGroup;
    while (Database::next(q)) {
        const QString puesto = q.value(2).toString();
        const QString group = QString("transaccion %1, documento \"%2\"%3: movimientos ")
                                  .arg(q.value(0).toInt())
                                  .arg(q.value(1).toString(), puesto.isEmpty() ? QString() : " del puesto " + puesto);
        if (group != lastGroup)
            groups << group + q.value(3).toString();
        else
            groups.last() += ", " + q.value(3).toString();
        lastGroup = group;
    }
    return groups;
}

// The unique index of kind, number and desk guards against two captures of a kind on one
// desk and against a number stored twice: data that breaks it is cleaned up where that is
// safe, otherwise the upgrade stops before the old index goes.
void makeRoomForUniqueIndex(const Database& db, const QString& index)
{
    if ((index != "TRNDOCTOPUESTO" && index != "TRNDOCTOVUELTA") || indexExists(db, index))
        return;
    dropOlderDuplicateCaptures(db);
    const QStringList repeated = repeatedDocuments(db);
    if (!repeated.isEmpty())
        throw AppError(QString("la base de datos tiene documentos repetidos y no se puede crear el indice unico %1 "
                               "(cada documento debe tener un numero propio por transaccion y puesto): %2. Corrija "
                               "el DOCUMENTO de esos movimientos, o borre los que sobran, y vuelva a iniciar; la "
                               "actualizacion se detuvo antes de quitar el indice anterior.")
                           .arg(index, repeated.join("; ")));
}

// Runs one statement of a step. False when it changed nothing because its change is already
// there; an index that is still missing afterwards stops the upgrade.
bool runStatement(const Database& db, int step, const QString& statement)
{
    const QString index = createdIndex(statement);
    // An index a later step replaced is not made again.
    if (index == "TRNDOCTOPUESTO" && indexExists(db, "TRNDOCTOVUELTA"))
        return false;
    if (!index.isEmpty())
        makeRoomForUniqueIndex(db, index);
    try {
        db.exec(statement);
        return true;
    } catch (const AppError& e) {
        if (!index.isEmpty() && !indexExists(db, index))
            throw AppError(QString("el paso %1 de la actualizacion no pudo crear el indice %2: %3")
                               .arg(step)
                               .arg(index, e.message()));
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
            changed = runStatement(db, step.number, statement) || changed;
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

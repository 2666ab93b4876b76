/*
 * Inspects an existing database through the engine's RDB$ system tables. checkOwnDatabase only
 * reads: it looks for the program's tables and one company row, and it turns any engine error into
 * an AppError. declareWindows1252Text changes a database whose character set is NONE. In one
 * transaction it sets the default character set and retypes each uncharactered CHAR and VARCHAR
 * domain, first dropping the key constraints over their columns and then re-creating them from
 * what the system tables recorded.
 */
#include "OlderDatabase.h"

#include "Database.h"
#include "Schema.h"

#include <QSqlQuery>

namespace {
// Embedded quotes are doubled, so a"b becomes "a""b".
QString quotedIdentifier(QString name) { return '"' + name.replace('"', "\"\"") + '"'; }

QStringList missingTables(const Database& db)
{
    // The list starts with every table the program owns, and each user table the database has is
    // removed from it; the names left over are the missing ones. TRIM is needed because the stored
    // names are padded.
    QStringList missing = ownTableNames();
    QSqlQuery q = db.exec("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    while (Database::next(q))
        missing.removeAll(q.value(0).toString());
    return missing;
}

struct TextDomain {
    QString name;
    bool fixedLength;
    int length;
    QStringList columns;  // "TABLE.COLUMN" of every column on the domain
};

// Domains of stored CHAR and VARCHAR columns without a character set.
QList<TextDomain> domainsWithoutCharacterSet(const Database& db)
{
    QList<TextDomain> domains;
    // ORDER BY 1 keeps the rows of one domain next to each other, which the grouping loop below
    // relies on. Views and computed columns are excluded, since neither stores text. Type 14 is
    // the one read below as fixed length.
    QSqlQuery q = db.exec(
        "SELECT TRIM(F.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, "
        "TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL AND F.RDB$COMPUTED_BLR IS NULL "
        "AND F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) = 0 ORDER BY 1");
    while (Database::next(q)) {
        // A new entry starts only when the domain name changes; otherwise the column joins the
        // last entry.
        if (domains.isEmpty() || domains.last().name != q.value(0).toString())
            domains.push_back({q.value(0).toString(), q.value(1).toInt() == 14, q.value(2).toInt(), {}});
        domains.last().columns << q.value(3).toString();
    }
    return domains;
}

// A primary, unique or foreign key: the engine refuses to retype a column under one, so
// the keys over the text columns are dropped and made again around the change.
struct KeyConstraint {
    QString table, name, type, index;
    QStringList columns;
    QString referenced;  // the key a foreign key refers to
    QString onUpdate, onDelete;
};

QList<KeyConstraint> keyConstraints(const Database& db)
{
    QList<KeyConstraint> keys;
    // Rows come ordered by constraint name and then by segment position, so each key's columns
    // arrive together and in key order. The LEFT JOIN leaves the referential fields empty for
    // primary and unique keys.
    QSqlQuery q = db.exec(
        "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), "
        "TRIM(RC.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME), TRIM(REF.RDB$CONST_NAME_UQ), "
        "TRIM(REF.RDB$UPDATE_RULE), TRIM(REF.RDB$DELETE_RULE) "
        "FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "LEFT JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
        "ORDER BY RC.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION");
    while (Database::next(q)) {
        if (keys.isEmpty() || keys.last().name != q.value(1).toString())
            keys.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), {}, q.value(5).toString(), q.value(6).toString(),
                            q.value(7).toString()});
        keys.last().columns << q.value(4).toString();
    }
    return keys;
}

// The returned pointer points into `keys` and stays valid only while that list is not changed.
const KeyConstraint* keyNamed(const QList<KeyConstraint>& keys, const QString& name)
{
    for (const KeyConstraint& k : keys)
        if (k.name == name)
            return &k;
    return nullptr;
}

// The keys over any of `columns`, and the foreign keys that refer to those.
QList<KeyConstraint> keysOver(const QList<KeyConstraint>& all, const QStringList& columns)
{
    QList<KeyConstraint> over;
    // The first pass takes every key with a column among the retyped ones, stopping at its first
    // match so that each key is added once.
    for (const KeyConstraint& k : all)
        for (const QString& column : k.columns)
            if (columns.contains(k.table + '.' + column)) {
                over << k;
                break;
            }
    // The second pass adds foreign keys whose referenced key was collected, because a referenced
    // key cannot be dropped while they exist. The check against `over` keeps a key that is already
    // there from being added twice.
    for (const KeyConstraint& k : all)
        if (k.type == "FOREIGN KEY" && keyNamed(over, k.referenced) && !keyNamed(over, k.name))
            over << k;
    return over;
}

QString columnList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quotedIdentifier(c);
    return '(' + quoted.join(", ") + ')';
}

// A stored rule of RESTRICT is written back as NO ACTION; every other rule is passed through as
// stored.
QString referentialAction(const QString& rule) { return rule == "RESTRICT" ? "NO ACTION" : rule; }

QString addKeyStatement(const KeyConstraint& k, const QList<KeyConstraint>& all)
{
    QString sql = QString("ALTER TABLE %1 ADD CONSTRAINT %2 %3 %4")
                      .arg(quotedIdentifier(k.table), quotedIdentifier(k.name), k.type, columnList(k.columns));
    if (k.type == "FOREIGN KEY") {
        // The referenced key is looked up in the full list, and its table and columns become the
        // REFERENCES clause.
        const KeyConstraint* target = keyNamed(all, k.referenced);
        sql += QString(" REFERENCES %1 %2 ON UPDATE %3 ON DELETE %4")
                   .arg(quotedIdentifier(target->table), columnList(target->columns), referentialAction(k.onUpdate),
                        referentialAction(k.onDelete));
    }
    // The index keeps its name where the name is one a user may give.
    if (!k.index.startsWith("RDB$"))
        sql += " USING INDEX " + quotedIdentifier(k.index);
    return sql;
}

void retypeAsWindows1252(const Database& db, const QList<TextDomain>& domains)
{
    QStringList columns;
    for (const TextDomain& d : domains)
        columns << d.columns;
    const QList<KeyConstraint> all = keyConstraints(db);
    const QList<KeyConstraint> keys = keysOver(all, columns);
    auto dropKeys = [&](bool foreign) {
        for (const KeyConstraint& k : keys)
            if ((k.type == "FOREIGN KEY") == foreign)
                db.exec(QString("ALTER TABLE %1 DROP CONSTRAINT %2").arg(quotedIdentifier(k.table), quotedIdentifier(k.name)));
    };
    auto addKeys = [&](bool foreign) {
        for (const KeyConstraint& k : keys)
            if ((k.type == "FOREIGN KEY") == foreign)
                db.exec(addKeyStatement(k, all));
    };
    // Foreign keys go first because the primary and unique keys they point to cannot be dropped
    // under them. They come back last, once those keys exist again.
    dropKeys(true);
    dropKeys(false);
    // Only the character set changes; the CHAR or VARCHAR kind and the stored length stay the
    // same.
    for (const TextDomain& d : domains)
        db.exec(QString("ALTER DOMAIN %1 TYPE %2(%3) CHARACTER SET WIN1252")
                    .arg(quotedIdentifier(d.name), QString(d.fixedLength ? "CHAR" : "VARCHAR"), QString::number(d.length)));
    addKeys(false);
    addKeys(true);
}
}

void checkOwnDatabase(const Database& db, const QString& name)
{
    try {
        const QStringList missing = missingTables(db);
        if (!missing.isEmpty())
            throw AppError(QString("la base de datos %1 no es de TarnelKAV (le faltan las tablas %2); no se ha "
                                   "cambiado nada en ella")
                               .arg(name, missing.join(", ")));
        // Reading the first company row checks that the engine can read the texts. The row itself
        // is not used.
        QSqlQuery company = db.exec("SELECT FIRST 1 RAZONSOCIAL, NOMBRECOMERCIAL FROM EMPRESA");
        Database::next(company);
    } catch (const DbError& e) {
        throw AppError(QString("no se pueden leer los datos de %1; no se ha cambiado nada en ella: %2")
                           .arg(name, e.message()));
    }
}

bool declareWindows1252Text(const Database& db)
{
    // A missing character set name counts as NONE. Any database that already declares one is left
    // alone and reported as unchanged.
    const QString charset =
        db.scalar("SELECT TRIM(COALESCE(RDB$CHARACTER_SET_NAME, 'NONE')) FROM RDB$DATABASE").toString();
    if (charset != "NONE")
        return false;
    try {
        // All in one transaction: a refusal half-way leaves the database as it was.
        db.inTransaction([&] {
            db.exec("ALTER DATABASE SET DEFAULT CHARACTER SET WIN1252");
            retypeAsWindows1252(db, domainsWithoutCharacterSet(db));
        });
    } catch (const DbError& e) {
        throw AppError("no se pudo declarar como Windows-1252 el texto de la base de datos antigua: " + e.message());
    }
    return true;
}

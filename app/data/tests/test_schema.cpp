// Creating and upgrading the database: every path ends at the same schema.
#include "FirebirdEmbedded.h"
#include "Globals.h"
#include "Schema.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "Upgrade.h"

#include <gtest/gtest.h>

namespace {
// Every column with its type, and every index, of the user tables.
QStringList schemaOf(const Database& db)
{
    // Each column becomes one line: table.column, type code, precision, scale, character length,
    // not-null flag, then the domain name, or '-' for a system domain named RDB$... Ordering by
    // the whole line makes two databases' lists comparable with ==.
    QStringList lines;
    QSqlQuery q = db.exec(
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE || ' ' || "
        "COALESCE(F.RDB$FIELD_PRECISION, 0) || ' ' || COALESCE(F.RDB$FIELD_SCALE, 0) || ' ' || "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ' ' || COALESCE(RF.RDB$NULL_FLAG, 0) || ' ' || "
        "IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '-', TRIM(RF.RDB$FIELD_SOURCE)) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    while (q.next())
        lines << q.value(0).toString();
    // Indexes follow as "table index unique-flag". System indexes and those named RDB$... are left
    // out.
    QSqlQuery idx = db.exec(
        "SELECT TRIM(RDB$RELATION_NAME) || ' ' || TRIM(RDB$INDEX_NAME) || ' ' || COALESCE(RDB$UNIQUE_FLAG, 0) "
        "FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' "
        "ORDER BY 1");
    while (idx.next())
        lines << idx.value(0).toString();
    return lines;
}

// The match is on the name plus a space, so MOVIMIENTO.TOTAL cannot also match a longer column
// name with the same start. An absent column gives an empty string.
QString columnLine(const QStringList& schema, const QString& tableColumn)
{
    for (const QString& line : schema)
        if (line.startsWith(tableColumn + ' '))
            return line;
    return {};
}

// A database file made by hand before the program's start-up.
void prepareDatabase(TestEnvironment& env, const std::function<void(const Database&)>& build)
{
    // Each helper returns an empty string on success and its error text otherwise. ASSERT here
    // returns only from this helper, not from the calling test.
    ASSERT_EQ(prepareFirebirdEnvironment(env.dataFolder()), "");
    ASSERT_EQ(createFirebirdDatabase(env.databasePath()), "");
    Database db("schema-fixture");
    db.open(env.databasePath(), "masterkey");
    build(db);
    db.close();
}

// Runs each statement of seedStatements() in order on a hand-built database.
void seed(const Database& db)
{
    for (const QString& s : seedStatements())
        db.exec(s);
}
}

TEST(Schema, NewInstallationHasEveryObjectAndSeedRows)
{
    TestEnvironment env;
    const QStringList schema = schemaOf(env.db());
    // In the schemaOf layout, TOTAL has precision 9, scale -2 and domain NUM_. CANTIDAD has
    // precision 18, scale -3 and no named domain.
    EXPECT_EQ(columnLine(schema, "MOVIMIENTO.TOTAL"), "MOVIMIENTO.TOTAL 8 9 -2 0 0 NUM_");
    EXPECT_EQ(columnLine(schema, "MOVIMIENTODETALLE.PRECIO"), "MOVIMIENTODETALLE.PRECIO 16 10 -4 0 0 NUM10_4");
    EXPECT_EQ(columnLine(schema, "MOVIMIENTODETALLE.CANTIDAD"), "MOVIMIENTODETALLE.CANTIDAD 16 18 -3 0 0 -");
    EXPECT_EQ(columnLine(schema, "EMPRESA.NUMCOPIAS"), "EMPRESA.NUMCOPIAS 7 0 0 0 1 -");
    EXPECT_FALSE(columnLine(schema, "EMPRESA.FLAGQBCHEQUEPLANILLA").isEmpty());
    EXPECT_FALSE(columnLine(schema, "MOVIMIENTO.CONDICIONVENTA").isEmpty());
    EXPECT_FALSE(columnLine(schema, "CHQCHEQUE.FECHACREACION").isEmpty());
    // MOVIMIENTO has TRNDOCTOVUELTA as a unique index and DOCTO as a non-unique one. Neither
    // TRNDOCTOPUESTO nor TRNDOCTO is present as a unique index.
    EXPECT_TRUE(schema.contains("MOVIMIENTO TRNDOCTOVUELTA 1"));
    EXPECT_FALSE(schema.contains("MOVIMIENTO TRNDOCTOPUESTO 1"));
    EXPECT_FALSE(schema.contains("MOVIMIENTO TRNDOCTO 1"));
    EXPECT_TRUE(schema.contains("MOVIMIENTO DOCTO 0"));

    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
    EXPECT_EQ(env.dm().FastQuery("SELECT NOMBRE FROM VENDEDOR WHERE IDVENDEDOR = 0").toString(), "MOSTRADOR");
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM ARANCEL WHERE IDARANCEL BETWEEN 1 AND 5").toInt(), 5);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM PAGO").toInt(), 5);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM FORMAPAGO WHERE IDFORMAPAGO IN (1, 2, 7, 10)").toInt(), 4);
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM GENERADOR").toInt(), 2);
    EXPECT_GT(env.dm().GetNuevoID(), 0);
}

TEST(Schema, StepsOnACurrentDatabaseChangeNothing)
{
    TestEnvironment env;
    const QStringList before = schemaOf(env.db());
    // On an up-to-date database, CorrerScripts applies no step, and the schema stays equal line
    // for line. applied lists step numbers.
    const UpgradeReport report = CorrerScripts(env.db());
    EXPECT_TRUE(report.applied.isEmpty()) << report.applied.size();
    EXPECT_EQ(schemaOf(env.db()), before);
}

TEST(Schema, OlderInstallationComesUpToTheFullSchema)
{
    TestEnvironment reference;
    const QStringList expected = schemaOf(reference.db());

    // The reference environment supplies the expected schema. This one, built with false, is
    // started below on the file built here.
    TestEnvironment env(false);
    prepareDatabase(env, [](const Database& db) {
        createBaseTables(db);
        db.exec("INSERT INTO EMPRESA (IDEMPRESA, IDT, NOMBRECOMERCIAL, RAZONSOCIAL, DIRECCION, TELEFONO, EMAIL, "
                "PUERTOPRINTER) VALUES (1, 'X', 'X', 'X', 'X', '', '', 'COM2')");
        db.exec("INSERT INTO VENDEDOR (IDVENDEDOR, NOMBRE) VALUES (0, 'V')");
        db.exec("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE) "
                "VALUES (1, CURRENT_DATE, 1, 'EN PROCESO', 'X')");
    });
    // start() must bring the old file to exactly the fresh schema. gPuerto comes from the company
    // row's PUERTOPRINTER, and NUMCOPIAS reads 1.
    const StartupReport report = env.dm().start(env.sysRoot());
    EXPECT_EQ(schemaOf(env.db()), expected);
    // The one desk of that database keeps its capture.
    EXPECT_EQ(env.dm().FastQuery("SELECT PUESTO FROM MOVIMIENTO").toString(), settings().desk());
    EXPECT_EQ(gPuerto, "COM2");
    EXPECT_EQ(env.dm().tbEmpresa->integer("NUMCOPIAS"), 1);
}

TEST(Schema, DatabaseLackingOnlyTheMoneyDomainGetsItOnSevenColumns)
{
    TestEnvironment reference;
    const QStringList expected = schemaOf(reference.db());

    TestEnvironment env(false);
    prepareDatabase(env, [](const Database& db) {
        createBaseTables(db);
        // Every step except 12 and those with domain NUM_ is applied by hand. CorrerScripts must
        // then apply exactly 12 to 19: step 12 plus the seven NUM_ steps, 13 to 19, one per
        // column.
        for (const UpgradeStep& step : upgradeSteps())
            if (step.number != 12 && step.domain != "NUM_")
                for (const QString& s : step.statements)
                    db.exec(s);
        seed(db);
    });
    // The probe connection lives only inside the lambda, so it is out of scope before start()
    // opens the same file.
    const UpgradeReport report = [&] {
        Database db("probe");
        db.open(env.databasePath(), "masterkey");
        return CorrerScripts(db);
    }();
    EXPECT_EQ(report.applied, (QList<int>{12, 13, 14, 15, 16, 17, 18, 19}));
    env.dm().start(env.sysRoot());
    EXPECT_EQ(schemaOf(env.db()), expected);
}

TEST(Schema, QuantityThatCannotBeReassertedStopsTheStart)
{
    TestEnvironment env(false);
    prepareDatabase(env, [](const Database& db) {
        for (QString statement : baseTableStatements())
            db.exec(statement.replace("CANTIDAD NUMERIC(18,3)", "CANTIDAD NUMERIC(18,2)"));
        CorrerScripts(db);
        seed(db);
    });
    try {
        env.dm().start(env.sysRoot());
        FAIL() << "the start went on";
    } catch (const StartupError& e) {
        EXPECT_TRUE(e.message().startsWith("Favor Ingresar nuevamente: ")) << e.message().toStdString();
    }
}

// TRNDOCTOVUELTA allows one capture row per desk and TRANSACCION. CAJA 1 may hold kinds 1 and 2,
// and CAJA 2 its own kind 1. A second kind 1 on CAJA 1 is a unique violation that names this
// index.
TEST(Schema, EachDeskHasOneTransactionOfEachKindInCaptureButNotTwoInvoices)
{
    TestEnvironment env;
    const QString insert = "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                           "IDVENDEDOR, PUESTO) VALUES (?, CURRENT_DATE, ?, 'EN PROCESO', 'X', 0, ?)";
    env.dm().ExecuteSQL(insert, {1, 1, "CAJA 1"});
    env.dm().ExecuteSQL(insert, {2, 2, "CAJA 1"});
    env.dm().ExecuteSQL(insert, {3, 1, "CAJA 2"});
    try {
        env.dm().ExecuteSQL(insert, {4, 1, "CAJA 1"});
        FAIL() << "a second invoice in capture was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
        EXPECT_EQ(e.constraint(), "TRNDOCTOVUELTA");
    }
}

TEST(Schema, SpanishTextIsKeptAsTyped)
{
    TestEnvironment env;
    const QString name = QString::fromUtf8("Ñandú & Peña, 3º piso — café");
    env.dm().ExecuteSQL("UPDATE EMPRESA SET RAZONSOCIAL = ?", {name});
    // The text, with ñ, ú, º and an em dash, must come back from the database exactly as written.
    EXPECT_EQ(env.dm().FastQuery("SELECT RAZONSOCIAL FROM EMPRESA").toString(), name);
}

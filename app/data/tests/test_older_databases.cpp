// Databases a shop already has, made for the purpose by the engine's own isql tool: an
// older schema in the WIN1252 and NONE character sets with accented names, and a
// database of another program. Each goes through a whole start.
#include "Ansi.h"
#include "Schema.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Runs `script` (bytes as a client in `charset` would send them) through isql-fb.
QString runIsql(const QString& folder, const QByteArray& script, const QString& charset,
                const QString& database = {})
{
    // The script is written to a fixed file in the folder and passed with -i, so each call
    // overwrites the last one. An empty return means success; any other text describes the
    // failure.
    const QString path = folder + "/script.sql";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return "cannot write " + path;
    file.close();
    // -b makes isql stop at the first failing statement. Without a database argument, the script
    // itself must create or connect to one.
    QStringList arguments = {"-q", "-b", "-user", "SYSDBA", "-ch", charset, "-i", path};
    if (!database.isEmpty())
        arguments << database;
    QProcess isql;
    isql.start("isql-fb", arguments);
    // A run that takes longer than 60 seconds is reported as a failure instead of waiting forever.
    if (!isql.waitForFinished(60000))
        return "isql-fb did not finish: " + isql.errorString();
    const QString errors = QString::fromUtf8(isql.readAllStandardError());
    // Success needs both exit code 0 and empty standard error, so warnings isql writes there also
    // count as failure.
    return isql.exitCode() == 0 && errors.isEmpty() ? QString() : errors + " (exit " + QString::number(isql.exitCode()) + ")";
}

// Bytes the way an older Windows client stored them.
QByteArray olderInstallation(const QString& path, const QString& charset, const std::function<QByteArray(const QString&)>& encode)
{
    // The dialect is set before CREATE DATABASE so the new database takes it. The table statements
    // come from baseTableStatements as UTF-8 text; only the rows below, which hold the accented
    // letters, go through encode.
    QByteArray script = "SET SQL DIALECT 3;\n";
    script += "CREATE DATABASE '" + path.toUtf8() + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET " +
              charset.toUtf8() + ";\n";
    for (const QString& statement : baseTableStatements())
        script += statement.toUtf8() + ";\n";
    script += encode(
        "INSERT INTO EMPRESA (IDEMPRESA, IDT, NOMBRECOMERCIAL, RAZONSOCIAL, DIRECCION, TELEFONO, EMAIL, PUERTOPRINTER) "
        "VALUES (1, '8-NT-1', 'FERRETERÍA PEÑA', 'FERRETERÍA PEÑA, S.A.', 'AVENIDA ESPAÑA, ÑUÑOA', '555', "
        "'peña@example.com', 'COM1');\n"
        "INSERT INTO CLASIFICACIONCLIENTE VALUES (1, 'GENERAL');\n"
        "INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, IDCLASIFICACIONCLIENTE) "
        "VALUES (1, '4-1', 'JOSÉ NÚÑEZ', 'JOSÉ NÚÑEZ E HIJOS', 1);\n"
        "INSERT INTO VENDEDOR VALUES (0, 'MOSTRADOR', 0);\n"
        "INSERT INTO GENERADOR VALUES ('MOVIMIENTODETALLE', 1);\n"
        "INSERT INTO GENERADOR VALUES ('MOVIMIENTOPAGO', 1);\n"
        "COMMIT;\n");
    return script;
}

QByteArray storedBytes(const QString& folder, const QString& database, const QString& sql)
{
    // The output file is removed first, so a failed run cannot leave an earlier query's result to
    // be read. SET HEADING OFF keeps column titles out, and the NONE connection returns the stored
    // bytes without conversion.
    const QString out = folder + "/out.txt";
    QFile::remove(out);
    const QString failed = runIsql(folder, ("OUTPUT " + out + ";\nSET HEADING OFF;\n" + sql + "\n").toUtf8(), "NONE",
                                   database);
    // EXPECT, not ASSERT, because the helper returns a value. A failure is still reported, and the
    // caller then compares whatever bytes were written.
    EXPECT_EQ(failed, "");
    QFile f(out);
    // A missing output file yields empty bytes, which make the caller's comparison fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A named function, so it fills the same std::function slot as toAnsi.
QByteArray utf8(const QString& text) { return text.toUtf8(); }
}

TEST(OlderDatabase, Windows1252AndNoneCharacterSetsKeepTheirLettersThroughAWholeStart)
{
    struct Case {
        const char* charset;
        const char* clientCharset;
        std::function<QByteArray(const QString&)> encode;
    };
    const Case cases[] = {
        {"WIN1252", "UTF8", utf8},  // the engine converts what the client sends
        {"NONE", "NONE", toAnsi},   // stored as a Windows client sent it, byte for byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        TestEnvironment env(false);
        // The folder is made first: CREATE DATABASE in the script writes a file into it and does
        // not make the directory.
        QDir().mkpath(env.dataFolder());
        ASSERT_EQ(runIsql(env.path(""), olderInstallation(env.databasePath(), c.charset, c.encode), c.clientCharset), "");
        const QString keys = "SELECT RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE FROM RDB$RELATION_CONSTRAINTS "
                             "WHERE RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                             "AND RDB$RELATION_NAME NOT STARTING WITH 'CHQ' AND RDB$RELATION_NAME <> 'DIARIOIMPRESION' "
                             "ORDER BY 1;";  // the upgrade steps' own tables come with their keys
        // The key list is captured as raw bytes before the start, so a start that drops or renames
        // any of these constraints changes the comparison. The UQ_CLIENTE_IDT check shows the list
        // is not empty.
        const QByteArray keysBefore = storedBytes(env.path(""), env.databasePath(), keys);
        ASSERT_TRUE(keysBefore.contains("UQ_CLIENTE_IDT"));

        // The start runs the upgrade steps over the older schema created by isql.
        env.dm().start(env.sysRoot());
        EXPECT_EQ(storedBytes(env.path(""), env.databasePath(), keys), keysBefore);  // every key still there

        TdmGeneral& dm = env.dm();
        EXPECT_EQ(dm.tbEmpresa->text("NOMBRECOMERCIAL"), "FERRETERÍA PEÑA");
        EXPECT_EQ(dm.tbEmpresa->text("DIRECCION"), "AVENIDA ESPAÑA, ÑUÑOA");
        ASSERT_TRUE(dm.tbCliente->locate("IDCLIENTE", 1));
        EXPECT_EQ(dm.tbCliente->text("NOMBRE"), "JOSÉ NÚÑEZ");
        EXPECT_EQ(dm.FastQuery("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'MOVIMIENTO' "
                               "AND RDB$FIELD_NAME = 'PIEPAG6'").toInt(), 1);  // the upgrade steps ran

        // What the program stores goes to the file as Windows-1252, like the rest.
        dm.tbCliente->append();
        dm.tbCliente->setValue("IDT", "4-2");
        dm.tbCliente->setValue("NOMBRE", "ÑANDÚ ÁVILA");
        dm.tbCliente->setValue("RAZONSOCIAL", "");
        dm.tbCliente->post();
        // The row is read back over a NONE connection, so the bytes are exactly what the file
        // holds.
        const QByteArray bytes = storedBytes(env.path(""), env.databasePath(),
                                             "SELECT NOMBRE FROM CLIENTE WHERE IDT = '4-2';");
        // contains rather than equality, because isql pads the column in its output. The hex dump
        // shows the stored bytes when the check fails.
        EXPECT_TRUE(bytes.contains(toAnsi("ÑANDÚ ÁVILA"))) << bytes.toHex().toStdString();
    }
}

TEST(OlderDatabase, ADatabaseOfAnotherProgramIsRefusedAndLeftUnchanged)
{
    TestEnvironment env(false);
    QDir().mkpath(env.dataFolder());
    // EMPRESA matches one of the program's table names, but the other tables it needs are absent.
    const QByteArray script = "CREATE DATABASE '" + env.databasePath().toUtf8() +
                              "' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;\n"
                              "CREATE TABLE EMPRESA (ID INTEGER, NOMBRE VARCHAR(50));\n"
                              "CREATE TABLE FACTURAS (ID INTEGER);\nCOMMIT;\n";
    ASSERT_EQ(runIsql(env.path(""), script, "UTF8"), "");
    // Both user tables and user domains are counted, so a start that added either before refusing
    // would change these bytes.
    const QString objects = "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;\n"
                            "SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME NOT STARTING WITH 'RDB$';";
    const QByteArray before = storedBytes(env.path(""), env.databasePath(), objects);

    try {
        env.dm().start(env.sysRoot());
        FAIL() << "another program's database started";
    } catch (const StartupError& e) {
        // Only the start of the message is pinned: the path, and the first missing tables MENU and
        // PAGO. More names may follow.
        EXPECT_TRUE(e.message().startsWith("Favor Ingresar nuevamente: la base de datos " + env.databasePath() +
                                           " no es de TarnelKAV (le faltan las tablas MENU, PAGO"))
            << e.message().toStdString();
    }
    EXPECT_EQ(storedBytes(env.path(""), env.databasePath(), objects), before);  // no domain, no table added
}

// An older database whose unique index of kind and number was switched off holds what the
// one-desk guard forbids: two captures of a kind (leftovers, the newest is kept) and, in the
// second case, a number stored twice, which only a person can mend. The upgrade then stops
// before the old index goes, and names the rows.
TEST(OlderDatabase, RepeatedDocumentsAreCleanedUpOrNamedBeforeTheUniqueIndex)
{
    // Each case gets a fresh environment and database, so the first case's upgrade cannot affect
    // the second.
    for (const bool repeatedNumber : {false, true}) {
        SCOPED_TRACE(repeatedNumber ? "a number stored twice" : "two captures only");
        TestEnvironment env(false);
        QDir().mkpath(env.dataFolder());
        QByteArray script = olderInstallation(env.databasePath(), "WIN1252", utf8);
        // With TRNDOCTO inactive, the engine enforces nothing on these rows. Movements 1 and 2
        // share TRANSACCION 1 and DOCUMENTO 'EN PROCESO', and each has one detail line.
        script += "ALTER INDEX TRNDOCTO INACTIVE;\nCOMMIT;\n";
        for (int id : {1, 2})
            script += QString("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE) "
                              "VALUES (%1, '2024-01-02', 1, 'EN PROCESO', 'CAPTURA %1');\n"
                              "INSERT INTO MOVIMIENTODETALLE (IDMOVIMIENTO, IDMOVIMIENTODETALLE, DESCRIPCION, "
                              "DESCUENTO, ARANCEL) VALUES (%1, %1, 'TORNILLO', 0, 0);\n")
                          .arg(id)
                          .toUtf8();
        // Movements 3 and 4 share one real document number, which the start must report instead of
        // cleaning up.
        if (repeatedNumber)
            for (int id : {3, 4})
                script += QString("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE) "
                                  "VALUES (%1, '2024-01-02', 1, 'VIRTUAL000001 00000001', 'CLIENTE %1');\n")
                              .arg(id)
                              .toUtf8();
        script += "COMMIT;\n";
        ASSERT_EQ(runIsql(env.path(""), script, "UTF8"), "");
        const QString indexes = "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH "
                                "'TRNDOCTO' ORDER BY 1;";

        if (repeatedNumber) {
            try {
                env.dm().start(env.sysRoot());
                FAIL() << "the upgrade went on without its unique index";
            } catch (const StartupError& e) {
                EXPECT_TRUE(e.message().contains("documento \"VIRTUAL000001 00000001\": movimientos 3, 4"))
                    << e.message().toStdString();
            }
            // After the refusal, only the old TRNDOCTO remains and no replacement index exists.
            // simplified collapses isql's padding and line breaks.
            const QByteArray left = storedBytes(env.path(""), env.databasePath(), indexes);
            EXPECT_EQ(left.simplified(), "TRNDOCTO");
            continue;
        }
        const StartupReport report = env.dm().start(env.sysRoot());
        // The report must not list 51 as a whole number after "Pasos ya presentes: ", so that step
        // is not counted as already there.
        EXPECT_FALSE(report.lines.join("|").contains(QRegularExpression("Pasos ya presentes: .*\\b51\\b")))
            << report.lines.join("|").toStdString();
        // The old index is gone and only its replacement is left.
        EXPECT_EQ(storedBytes(env.path(""), env.databasePath(), indexes).simplified(), "TRNDOCTOVUELTA");
        // Movement 2, the newer capture, is kept. Movement 1 and its detail line are removed,
        // leaving one row in each table.
        EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO WHERE IDMOVIMIENTO = 2").toInt(), 1);
        EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO").toInt(), 1);
        EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTODETALLE").toInt(), 1);
    }
}

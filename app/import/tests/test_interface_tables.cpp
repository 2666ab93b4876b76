// FACTURA_FISCAL end to end on a real PostgreSQL server (kind 7), its Oracle twin on
// SQLite (kind 10) and MySQL's factfiscal on MariaDB (kind 11): the real print dispatch,
// the virtual HKA printer, and the write-back read again from the source.
#include "ImportDesk.h"
#include "OdbcPeers.h"
#include "SourceTables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using SourceTables::facturaFiscalRow;

// Fixture for the company-filtered interface table: each instance opens its own database and
// creates FACTURA_FISCAL in its default flavour, so no test sees another test's rows.
struct Kind7 {
    // The default argument is evaluated on every construction, so each Kind7 built without an
    // argument gets a new PostgreSQL database; the parameterized test passes a MariaDB one
    // instead.
    explicit Kind7(const QString& serverDatabase = OdbcPeers::freshPostgresDatabase()) : connection(serverDatabase)
    {
        // connection is already set here because it is declared before source; the two empty
        // fields after the connection string stay blank for every source in these tests.
        source.open({connection, {}, {}});
        SourceTables::createFacturaFiscal(source, SourceTables::Flavour::FacturaFiscal);
    }
    // facturaFiscalRow fills every column the values leave out; rows without DOCTOREF belong to
    // document D1, as the flags("D1") checks after add({}) show.
    void add(const QVariantMap& values) { SourceTables::insert(source, "FACTURA_FISCAL", facturaFiscalRow(values)); }
    // Returns FLAG_OPERADO once per source row whose DOCTOREF equals key, so a document of three
    // rows yields three entries and a key with no rows yields an empty list.
    QStringList flags(const QString& key)
    {
        return SourceTables::column(source, "FACTURA_FISCAL", "FLAG_OPERADO", "DOCTOREF", key);
    }
    // Builds a kind 7 desk on this fixture's database; ACTIVACION carries the company code CIA1,
    // and the pass leaves rows of any other CODIGO_CIA alone. settingsLines lets a test change how
    // the virtual printer behaves.
    std::unique_ptr<ImportDesk> desk(const QStringList& settingsLines = {})
    {
        return std::make_unique<ImportDesk>(7, settingsLines,
                                            QVariantMap{{"CONECCION", connection}, {"ACTIVACION", "CIA1"}});
    }
    QString connection;
    OdbcSource source{"test-source"};
};

// Reads one header column of the stored transaction linked to enlace, cast to text and trimmed, so
// numbers and padded columns compare as plain strings.
QString header(ImportDesk& d, const QString& enlace, const QString& column)
{
    // Only the column name is spliced into the statement, and only from the fixed names these
    // tests pass; the link is bound as a parameter.
    return d.env.dm()
        .FastQuery(QString("SELECT TRIM(CAST(%1 AS VARCHAR(200))) FROM MOVIMIENTO WHERE ENLACE = ?").arg(column), {enlace})
        .toString();
}

// Gives one "description|quantity|price|discount|IDARANCEL" string per detail line of the linked
// transaction, in the order the lines were stored; the decimals shown in each field come from how
// the cast renders that column.
QStringList lines(ImportDesk& d, const QString& enlace)
{
    QStringList out;
    QSqlQuery q = d.env.db().exec("SELECT l.DESCRIPCION, CAST(l.CANTIDAD AS VARCHAR(30)), CAST(l.PRECIO AS "
                                  "VARCHAR(30)), CAST(l.DESCUENTO AS VARCHAR(30)), l.IDARANCEL FROM MOVIMIENTODETALLE l "
                                  "JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = l.IDMOVIMIENTO WHERE m.ENLACE = ? "
                                  "ORDER BY l.IDMOVIMIENTODETALLE",
                                  {enlace});
    while (q.next())
        out << QString("%1|%2|%3|%4|%5").arg(q.value(0).toString().trimmed(), q.value(1).toString(),
                                              q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
    return out;
}

// Gives every payment row of the linked transaction as "form value observation", joined with "; ",
// so a document with one payment yields one entry and no separator.
QString payments(ImportDesk& d, const QString& enlace)
{
    QStringList out;
    QSqlQuery q = d.env.db().exec("SELECT p.IDFORMAPAGO, CAST(p.VALOR AS VARCHAR(30)), p.OBSERVACION FROM MOVIMIENTOPAGO "
                                  "p JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = p.IDMOVIMIENTO WHERE m.ENLACE = ? "
                                  "ORDER BY p.IDMOVIMIENTOPAGO",
                                  {enlace});
    while (q.next())
        out << QString("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed());
    return out.join("; ");
}
}

// "Any ODBC source": on MariaDB the company code was bound with Qt's terminating NUL, so
// no row matched and the pass reported nothing pending.
class Kind7Engines : public ::testing::TestWithParam<const char*> {};

TEST_P(Kind7Engines, PrintsEveryPendingDocumentOfItsCompanyAndWritesTheNumberBack)
{
    // The test parameter only chooses the engine Kind7 opens; the rows and expectations are the
    // same on both.
    Kind7 k(GetParam() == QString("MariaDB") ? OdbcPeers::freshMariaDbDatabase() : OdbcPeers::freshPostgresDatabase());
    const QString longText = QString("TEXTO ").repeated(15);  // 90 characters
    // Three rows of F-1, each declaring NUMREGISTROS 3 so the count read matches. The first leaves
    // CANTIDAD and PRECIO to the defaults and is the article line, and the runs of blanks in its
    // description collapse to single ones when stored.
    k.add({{"DOCTOREF", "F-1"}, {"SECUENCIA", 1}, {"NUMREGISTROS", 3}, {"NOMBRE", "ANA O'HARA"},
           {"FACREF", "000123 A"}, {"VENDEDOR", "PEDRO"}, {"COMENTARIOL1", "GRACIAS"}, {"DESCUENTO", 150.0},
           {"DESCRIPCION", "TORNILLO   DE    ACERO"}, {"TARJETA", 30.0}, {"FORMA_PAGO", "TARJETA"}});
    k.add({{"DOCTOREF", "F-1"}, {"SECUENCIA", 1}, {"NUMREGISTROS", 3}, {"CANTIDAD", 1.0}, {"PRECIO", 10.0},
           {"DESCUENTO", 12.345}, {"DESCRIPCION", "TUERCA"}, {"TARJETA", 30.0}, {"FORMA_PAGO", "TARJETA"}});
    // CANTIDAD 0 makes a text-only line: the 90-character text is cut into lines of 38, giving 38
    // + 38 + 14 characters, and the trailing blank of the last piece is trimmed.
    k.add({{"DOCTOREF", "F-1"}, {"SECUENCIA", 1}, {"NUMREGISTROS", 3}, {"CANTIDAD", 0.0}, {"DESCRIPCION", longText},
           {"TARJETA", 30.0}, {"FORMA_PAGO", "TARJETA"}});
    // A TRANSACCION 2 document whose FACREF points at F-1 and that is paid by cheque; it must
    // print in the same pass as F-1.
    k.add({{"DOCTOREF", "F-2"}, {"SECUENCIA", 2}, {"TRANSACCION", "2"}, {"FACREF", "F-1"}, {"CHEQUE", 5.0}, {"FORMA_PAGO", "CHEQUE"}});
    // CIA2 differs from the desk's ACTIVACION, and HECHO is already flagged, so neither of the
    // last two rows may be printed.
    k.add({{"DOCTOREF", "OTRA"}, {"SECUENCIA", 3}, {"CODIGO_CIA", "CIA2"}});
    k.add({{"DOCTOREF", "HECHO"}, {"SECUENCIA", 4}, {"FLAG_OPERADO", "1"}});

    auto d = k.desk();
    // Kind 7 runs its pass on Timer2, and the pass is already Waiting once the desk is built, so
    // the first tick runs it.
    ASSERT_EQ(d->engine->pass()->timerName(), "Timer2");
    ASSERT_EQ(d->engine->pass()->state(), PolledPass::State::Waiting) << d->env.notes.messages.join("|").toStdString();
    // One tick prints both pending CIA1 documents, F-1 before F-2, and ends with Progress.
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    EXPECT_EQ(d->printed, (QStringList{"F-1 -> VIRTUAL000001 00000001", "F-2 -> VIRTUAL000001 00000001"}));
    EXPECT_EQ(d->tick(), PassEnd::Idle) << "nothing is printed twice";

    // The apostrophe is dropped from the customer name on the way into MOVIMIENTO.
    EXPECT_EQ(header(*d, "F-1", "NOMBRECLIENTE"), "ANA OHARA");
    // In kind 7 FACREF "000123 A" is split at the blank: the part before it becomes DOCUMENTOREF
    // and the part after it SERIEREF. Kind 10 below keeps it whole.
    EXPECT_EQ(header(*d, "F-1", "DOCUMENTOREF"), "000123");
    EXPECT_EQ(header(*d, "F-1", "SERIEREF"), "A");
    EXPECT_EQ(header(*d, "F-1", "PIEPAG1"), "GRACIAS");
    EXPECT_EQ(header(*d, "F-1", "USUARIO"), "caja1");
    EXPECT_EQ(header(*d, "F-2", "TRANSACCION"), "2");
    EXPECT_EQ(d->env.dm().FastQuery("SELECT v.NOMBRE FROM MOVIMIENTO m JOIN VENDEDOR v ON v.IDVENDEDOR = m.IDVENDEDOR "
                                    "WHERE m.ENLACE = 'F-1'").toString().trimmed(), "PEDRO");
    // The discount 12.345 is stored rounded to two decimals, 12.35; the three text-only lines
    // carry zero quantity, price and discount and IDARANCEL 0.
    EXPECT_EQ(lines(*d, "F-1"), (QStringList{"TORNILLO DE ACERO|2.000|12.5000|0.00|2", "TUERCA|1.000|10.0000|12.35|2",
                                             longText.left(38) + "|0.000|0.0000|0.00|0",
                                             longText.mid(38, 38) + "|0.000|0.0000|0.00|0",
                                             longText.mid(76).trimmed() + "|0.000|0.0000|0.00|0"}));
    // The whole document total goes into a single payment row, and the FORMA_PAGO text is kept as
    // its observation.
    EXPECT_EQ(payments(*d, "F-1"), "2 " + header(*d, "F-1", "TOTAL") + " TARJETA");
    EXPECT_EQ(payments(*d, "F-2"), "7 " + header(*d, "F-2", "TOTAL") + " CHEQUE");

    // Every row of a printed document is flagged, not only the first.
    EXPECT_EQ(k.flags("F-1"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(k.flags("F-2"), QStringList{"1"});
    EXPECT_EQ(k.flags("OTRA"), QStringList{"0"}) << "another company's rows are not touched";
    // The write-back puts the printed number in DOCTO, the stored tax in ITBM and the desk clock's
    // date, as yyyyMMdd, in FECHA.
    const SourceRow written = k.source.rows("SELECT DOCTO, ITBM, FECHA FROM FACTURA_FISCAL WHERE DOCTOREF = 'F-2'").first();
    EXPECT_EQ(written.text("DOCTO"), "VIRTUAL000001 00000001");
    EXPECT_EQ(written.text("ITBM"), header(*d, "F-2", "IMPUESTO"));
    EXPECT_EQ(written.text("FECHA"), d->env.clock.now().date().toString("yyyyMMdd"));
    EXPECT_TRUE(d->model->Memo1().join('\n').contains("UPDATE FACTURA_FISCAL")) << "the write-back shows in Memo1";
}

// Runs the same test once per engine name.
INSTANTIATE_TEST_SUITE_P(InterfaceTables, Kind7Engines, ::testing::Values("PostgreSQL", "MariaDB"));

// Each bad source stops the pass with its cause; nothing is printed and every row stays pending.
TEST(InterfaceTables, Kind7RefusesBadDocumentsAndLeavesThemPending)
{
    // One refused source: its rows, the exact message joined from the notes, and whether a stored
    // transaction linked to D1 is inserted before the pass.
    struct Case {
        const char* name;
        QVector<QVariantMap> rows;
        const char* message;
        bool d1PrintedBefore = false;
    };
    // Every listed column is set to NULL; the expected message names TRANSACCION with an empty
    // value.
    const QVariantMap nulls = {{"TRANSACCION", QVariant()}, {"CODCLIENTE", QVariant()}, {"NOMBRE", QVariant()},
                               {"DESCRIPCION", QVariant()}, {"CANTIDAD", QVariant()},  {"PRECIO", QVariant()},
                               {"NUMREGISTROS", QVariant()}, {"USUARIO", QVariant()},  {"EFECTIVO", QVariant()}};
    // Rows without DOCTOREF belong to D1. In the third case D1's two rows have SECUENCIA 1 and 3
    // with D2 between them, which is what "apart" means here.
    const Case cases[] = {
        {"one row short of NUMREGISTROS", {{{"NUMREGISTROS", 2}}},
         "ERROR. al Importar informacion. Numero de Registros leidos no coincide con NUMREGISTROS"},
        {"NULL in every column", {nulls},
         "ERROR. al Importar informacion. Documento D1: la columna TRANSACCION tiene ''; debe ser 1, 2 o 3."},
        {"rows of one document apart",
         {{{"NUMREGISTROS", 2}}, {{"DOCTOREF", "D2"}, {"SECUENCIA", 2}}, {{"NUMREGISTROS", 2}, {"SECUENCIA", 3}}},
         "ERROR. al Importar informacion. Las filas del documento D1 no estan juntas en el orden de la tabla de "
         "interfaz; corrija SECUENCIA y FECHA_HORA en el origen."},
        {"a key longer than ENLACE", {{{"DOCTOREF", QString(40, 'K')}}},
         "ERROR. al Importar informacion. La clave de documento 'KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK' pasa de "
         "25 caracteres."},
        {"a document printed before, and one after it", {{}, {{"DOCTOREF", "D2"}, {"SECUENCIA", 2}}},
         "ERROR. al Importar informacion. Error: Documento ya importado", true},
        // Refused by the transaction itself, once started: it is dropped, not left to resume.
        {"a negative price", {{{"PRECIO", -5.0}}}, "ERROR: Precio Invalida."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case, so the rows of one case never reach the next.
        Kind7 k;
        for (const QVariantMap& row : c.rows)
            k.add(row);
        auto d = k.desk();
        // Stores a transaction already linked to D1 so the pass finds D1 imported; D2 after it is
        // not printed either, because the pass halts on D1.
        if (c.d1PrintedBefore)
            d->env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, IDVENDEDOR, "
                                   "NOMBRECLIENTE, ENLACE) VALUES (100, CURRENT_DATE, 1, 'VIRTUAL000001 00000001', 0, "
                                   "'CLIENTE', 'D1')");
        const QString transactions = "SELECT COUNT(*) FROM MOVIMIENTO";
        // Counted after the desk is built and after any stored D1, so the count measures only what
        // the tick leaves behind: a transaction that was started and then dropped must not remain
        // either.
        const int before = d->count(transactions);
        EXPECT_EQ(d->tick(), PassEnd::Halted);
        EXPECT_EQ(d->env.notes.messages.join("|"), c.message);
        EXPECT_TRUE(d->printed.isEmpty());
        EXPECT_EQ(d->engine->pass()->state(), PolledPass::State::Stopped);
        // After a refused pass no row of the table may carry a flag other than '0'.
        EXPECT_EQ(k.source.rows("SELECT * FROM FACTURA_FISCAL WHERE FLAG_OPERADO <> '0'").size(), 0);
        EXPECT_EQ(d->count(transactions), before) << "nothing is started for a refused document";
    }
}

TEST(InterfaceTables, Kind7SourceFailures)
{
    {
        SCOPED_TRACE("no interface table");
        // A new database with no interface table: Kind7 is not used here, so FACTURA_FISCAL is
        // never created.
        const QString connection = OdbcPeers::freshPostgresDatabase();
        ImportDesk d(7, {}, {{"CONECCION", connection}, {"ACTIVACION", "CIA1"}});
        EXPECT_EQ(d.tick(), PassEnd::Halted);
        ASSERT_EQ(d.env.notes.messages.size(), 1);
        EXPECT_TRUE(d.env.notes.messages[0].startsWith("ERROR. al Importar informacion. "));
        // PostgreSQL folds the unquoted table name to lower case, so its own error text names
        // factura_fiscal.
        EXPECT_TRUE(d.env.notes.messages[0].contains("factura_fiscal")) << d.env.notes.messages[0].toStdString();
    }
    {
        SCOPED_TRACE("the connection drops between two passes");
        Kind7 k;
        auto d = k.desk();
        // An Idle tick on the empty table shows that the desk's connection is open before it is
        // killed.
        EXPECT_EQ(d->tick(), PassEnd::Idle);
        k.add({});
        // Ends every other session on the test database. This includes the desk's connection but
        // not the fixture's own, so k.flags still works afterwards.
        k.source.rows("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        EXPECT_EQ(d->tick(), PassEnd::Halted);
        EXPECT_TRUE(d->printed.isEmpty());
        EXPECT_EQ(k.flags("D1"), QStringList{"0"});
        // The halted pass stays stopped until the window is opened again, which reconnects and
        // restarts it.
        d->open();
        EXPECT_EQ(d->tick(), PassEnd::Progress) << "opening the window again reconnects";
        EXPECT_EQ(k.flags("D1"), QStringList{"1"});
    }
    {
        SCOPED_TRACE("no source reachable when the window opens");
        // Without ACTIVACION, and with a SQLite file in a folder that does not exist, the failure
        // shows as soon as the desk is built, before any tick.
        ImportDesk d(7, {}, {{"CONECCION", OdbcPeers::sqliteConnection("/nonexistent/folder/x.db")}});
        EXPECT_EQ(d.engine->pass()->state(), PolledPass::State::Stopped);
        ASSERT_EQ(d.env.notes.messages.size(), 1);
        EXPECT_TRUE(d.env.notes.messages[0].startsWith("Error en de comunicacion ")) << d.env.notes.messages[0].toStdString();
    }
}

// The source goes away between two documents of one pass: the printed one is written
// back, the next is neither started nor printed and stays pending for the next opening.
TEST(InterfaceTables, Kind7ConnectionLostInThePassStopsBeforeTheNextDocument)
{
    Kind7 k;
    k.add({{"DOCTOREF", "D1"}});
    k.add({{"DOCTOREF", "D2"}, {"SECUENCIA", 2}});
    auto d = k.desk();
    // Kills the desk's connection as soon as the first document has printed, between D1 and D2 of
    // the same pass.
    QObject::connect(d->engine.get(), &ImportEngine::documentPrinted, [&k] {
        k.source.rows("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    });
    EXPECT_EQ(d->tick(), PassEnd::Halted);
    EXPECT_EQ(d->printed, QStringList{"D1 -> VIRTUAL000001 00000001"});
    ASSERT_EQ(d->env.notes.messages.size(), 1);
    EXPECT_TRUE(d->env.notes.messages[0].startsWith("ERROR. al Importar informacion. "))
        << d->env.notes.messages[0].toStdString();
    // D1 reads as flagged even though its own documentPrinted signal killed the connection.
    EXPECT_EQ(k.flags("D1"), QStringList{"1"});
    EXPECT_EQ(k.flags("D2"), QStringList{"0"});
    // No MOVIMIENTO row exists for D2, so it was not started before the pass halted.
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTO WHERE ENLACE = 'D2'"), 0);

    d->open();
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    // D2 prints with the next number, 00000002, after D1's 00000001.
    EXPECT_EQ(d->printed.last(), "D2 -> VIRTUAL000001 00000002");
    EXPECT_EQ(k.flags("D2"), QStringList{"1"});
}

TEST(InterfaceTables, Kind7TakesALongDescriptionWithoutLosingTheDocument)
{
    Kind7 k;
    // Two rows of one document with 10,000-character descriptions; the second has CANTIDAD 0 and
    // so becomes text-only lines.
    k.add({{"DESCRIPCION", QString("X").repeated(10000)}, {"NUMREGISTROS", 2}});
    k.add({{"DESCRIPCION", QString("Y").repeated(10000)}, {"NUMREGISTROS", 2}, {"CANTIDAD", 0.0}});
    auto d = k.desk();
    EXPECT_EQ(d->tick(), PassEnd::Progress) << d->env.notes.messages.join("|").toStdString();
    EXPECT_EQ(k.flags("D1"), (QStringList{"1", "1"}));
    // 10,000 / 38 gives 263 full lines plus one of 6 characters, 264 in all, and the single
    // article line adds one more.
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1 + 264) << "10,000 / 38 text lines";
    // The article line keeps only as many characters as the window's line description length.
    EXPECT_EQ(d->count("SELECT MAX(CHAR_LENGTH(DESCRIPCION)) FROM MOVIMIENTODETALLE WHERE CANTIDAD > 0"),
              d->model->lineDescriptionLength())
        << "the article's text is cut where the window cuts it";
}

// A data source named as unixODBC's isql -k takes it is found, with or without "DSN=" (with
// it the driver manager used to answer "Data source name not found").
TEST(InterfaceTables, ADataSourceIsFoundHoweverItsNameIsWritten)
{
    QTemporaryDir dir;
    // A name with a blank in it, registered as a SQLite data source whose file is in a temporary
    // directory.
    const QString dsn = "Ventas Prueba";
    OdbcPeers::addDataSource(dsn, QString("Driver=%1;Database=%2").arg(OdbcPeers::sqliteDriver(), dir.filePath("v.db")));
    // The bare name, the DSN= and dsn= prefixes, a trailing semicolon and extra UID/PWD attributes
    // must all open the same source.
    for (const QString& connection : {dsn, "DSN=" + dsn, "dsn=" + dsn + ";", "DSN=" + dsn + ";UID=tarnel;PWD=x"}) {
        SCOPED_TRACE(connection.toStdString());
        OdbcSource source("test-dsn");
        EXPECT_NO_THROW(source.open({connection, {}, {}}));
        EXPECT_TRUE(source.isOpen());
    }
}

namespace {
// Fixture for kind 10: one SQLite file, reached directly for the test's own reads and writes and
// through a registered data source for the desk.
struct Kind10 {
    Kind10()
    {
        connection = OdbcPeers::sqliteConnection(dir.filePath("oracle.db"));
        // Data source names are registered for the whole process, so the counter gives each Kind10
        // its own name, pointing at its own file.
        static int sources = 0;
        dsn = QString("Oracle Prueba %1").arg(++sources);
        OdbcPeers::addDataSource(dsn, QString("Driver=%1;Database=%2").arg(OdbcPeers::sqliteDriver(),
                                                                                          dir.filePath("oracle.db")));
        source.open({connection, {}, {}});
        // The table is named INTERFAZ_ORA, not FACTURA_FISCAL, so the desk can only find it
        // through ACTIVACION.
        SourceTables::createFacturaFiscal(source, SourceTables::Flavour::Oracle, "INTERFAZ_ORA");
    }
    void add(const QVariantMap& values)
    {
        // This flavour has no company column, so CODIGO_CIA is dropped. FLAG_OPERADO is set as a
        // number, 0 unless the values give one, whereas kind 7 compares it with the text '0'.
        QVariantMap row = facturaFiscalRow(values);
        row.remove("CODIGO_CIA");
        row["FLAG_OPERADO"] = values.value("FLAG_OPERADO", 0);
        SourceTables::insert(source, "INTERFAZ_ORA", row);
    }
    std::unique_ptr<ImportDesk> desk(const QString& activacion = "INTERFAZ_ORA", const QString& otherDsn = {})
    {
        // Kind 10 takes the data source name, user and password from settings lines and the table
        // name from ACTIVACION; otherDsn replaces the data source for the unreachable case.
        return std::make_unique<ImportDesk>(
            10, QStringList{"import/oracleDsn=" + (otherDsn.isEmpty() ? dsn : otherDsn), "import/oracleUser=tarnel", "import/oraclePassword=Secreto-9876"},
            QVariantMap{{"ACTIVACION", activacion}});
    }
    // The directory lives as long as the fixture, so the database file and the data source
    // pointing at it stay valid for the whole test.
    QTemporaryDir dir;
    QString dsn;
    QString connection;
    OdbcSource source{"test-oracle"};
};
}

TEST(InterfaceTables, Kind10ReadsTheTableActivacionNamesThroughItsOwnDataSource)
{
    Kind10 k;
    // PRECIO and DESCUENTO 12.345 are both stored rounded to two decimals, 12.35; COMENTARIOL1 is
    // given but must not reach PIEPAG1.
    k.add({{"DOCTOREF", "O-1"}, {"PRECIO", 12.345}, {"DESCUENTO", 12.345}, {"FACREF", "000777 B"},
           {"DESCRIPCION", "CABLE    ELECTRICO"}, {"COMENTARIOL1", "NO SE USA"}});
    // O-2's CANTIDAD is not a number. O-1 before it is still printed and written back, and then
    // the pass halts on O-2.
    k.add({{"DOCTOREF", "O-2"}, {"FECHA_HORA", "20240305090000"}, {"CANTIDAD", "dos"}});
    auto d = k.desk();
    // Kind 10 runs on Timer4, not on kind 7's Timer2.
    ASSERT_EQ(d->engine->pass()->timerName(), "Timer4");
    EXPECT_EQ(d->tick(), PassEnd::Halted);
    EXPECT_EQ(d->printed, QStringList{"O-1 -> VIRTUAL000001 00000001"});
    EXPECT_EQ(d->env.notes.messages.join("|"),
              "ERROR. al Importar informacion. Documento O-2: la columna CANTIDAD tiene 'dos', que no es un numero.");
    EXPECT_EQ(lines(*d, "O-1"), QStringList{"CABLE ELECTRICO|2.000|12.3500|12.35|2"});
    // Unlike kind 7, FACREF is kept whole in DOCUMENTOREF and SERIEREF stays empty.
    EXPECT_EQ(header(*d, "O-1", "DOCUMENTOREF"), "000777 B");
    EXPECT_EQ(header(*d, "O-1", "SERIEREF"), "");
    EXPECT_EQ(header(*d, "O-1", "PIEPAG1"), "");
    // Kind 10 writes the number into DOCUMENTO rather than DOCTO, and the date as dd/MM/yy.
    const SourceRow o1 = k.source.rows("SELECT * FROM INTERFAZ_ORA WHERE DOCTOREF = 'O-1'").first();
    EXPECT_EQ(o1.text("DOCUMENTO"), "VIRTUAL000001 00000001");
    EXPECT_EQ(o1.text("FECHA"), d->env.clock.now().date().toString("dd/MM/yy"));
    EXPECT_EQ(o1.text("FLAG_OPERADO"), "1");
    // O-2 is left pending for a later pass.
    EXPECT_EQ(k.source.rows("SELECT * FROM INTERFAZ_ORA WHERE DOCTOREF = 'O-2' AND FLAG_OPERADO = 0").size(), 1);
}

TEST(InterfaceTables, Kind10RefusesAnUnsafeTableNameAndNeverShowsThePassword)
{
    Kind10 k;
    k.add({});
    // A quote-and-semicolon injection, a double quote and a bare semicolon: each must halt the
    // pass with the table-name message, and the table's single row must survive unflagged.
    for (const char* bad : {"INTERFAZ_ORA'; DROP TABLE INTERFAZ_ORA; --", "INTERFAZ\"ORA", "A;B"}) {
        auto d = k.desk(bad);
        EXPECT_EQ(d->tick(), PassEnd::Halted) << bad;
        EXPECT_TRUE(d->env.notes.messages.join("|").startsWith(
            "ERROR. al Importar informacion. El nombre de tabla"))
            << d->env.notes.messages.join("|").toStdString();
    }
    EXPECT_EQ(k.source.rows("SELECT * FROM INTERFAZ_ORA WHERE FLAG_OPERADO = 0").size(), 1);

    // SQLite accepts columns without types. This table has DOCTOREF and TRANSACCION but no
    // CODCLIENTE, and the message must name both the document and the missing column.
    k.source.exec("CREATE TABLE SIN_IMPUESTO (DOCTOREF, TRANSACCION, FLAG_OPERADO, FECHA_HORA, CANTIDAD)");
    k.source.exec("INSERT INTO SIN_IMPUESTO VALUES ('D9', '1', 0, '20240101', 1)");
    {
        auto d = k.desk("SIN_IMPUESTO");
        EXPECT_EQ(d->tick(), PassEnd::Halted);
        EXPECT_EQ(d->env.notes.messages.join("|"),
                  "ERROR. al Importar informacion. Documento D9: La fuente no tiene la columna CODCLIENTE.");
        EXPECT_TRUE(d->printed.isEmpty());
    }

    // A data source name that is not registered: the desk fails to connect when it is built, and
    // the password from the settings lines must appear neither in the notes nor in Memo1.
    auto d = k.desk("INTERFAZ_ORA", "No Existe");
    EXPECT_EQ(d->engine->pass()->state(), PolledPass::State::Stopped);
    const QString shown = d->env.notes.messages.join("|");
    EXPECT_TRUE(shown.startsWith("Error en de comunicacion ")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Secreto-9876"));
    EXPECT_FALSE(d->model->Memo1().join('\n').contains("Secreto-9876"));
}

namespace {
// Fixture for kind 11: a new MariaDB database with the lower-case factfiscal table. It has no desk
// helper because kind 11 is driven by hand through the model's actions.
struct Kind11 {
    Kind11() : connection(OdbcPeers::freshMariaDbDatabase())
    {
        source.open({connection, {}, {}});
        SourceTables::createFacturaFiscal(source, SourceTables::Flavour::MySql, "factfiscal");
    }
    void add(const QVariantMap& values) { SourceTables::insert(source, "factfiscal", facturaFiscalRow(values)); }
    QString connection;
    OdbcSource source{"test-mysql"};
};
}

TEST(InterfaceTables, Kind11ImportsOnDemandAndPrintsAtOnce)
{
    Kind11 k;
    // M-1's rows are added with SECUENCIA 2 before 1, yet the stored lines come out PRIMERA then
    // SEGUNDA, so they follow SECUENCIA, not insertion order. The CIA2 row with the same link must
    // be ignored.
    k.add({{"DOCTOREF", "M-1"}, {"CANTIDAD", 0.0}, {"SECUENCIA", 2}, {"DESCRIPCION", "SEGUNDA"}, {"EFECTIVO", 1.0}});
    k.add({{"DOCTOREF", "M-1"}, {"CANTIDAD", 2.0}, {"DESCUENTO", 15.0}, {"EFECTIVO", 0.0}, {"SECUENCIA", 1},
           {"DESCRIPCION", "PRIMERA"}});
    k.add({{"DOCTOREF", "M-1"}, {"CODIGO_CIA", "CIA2"}, {"DESCRIPCION", "DE OTRA COMPANIA"}});
    // Kind 11 has no polled pass; it imports only when the operator presses Importar.
    ImportDesk d(11, {}, {{"CONECCION", k.connection}, {"ACTIVACION", "CIA1"}});
    EXPECT_FALSE(d.engine->pass());

    // A new transaction, its link typed, then Importar: the document is read and printed in that
    // one step.
    d.model->actNuevoExecute();
    d.model->tbMovimiento.setValue("ENLACE", "M-1");
    d.model->actImportarExecute();
    EXPECT_EQ(d.printed, QStringList{"M-1 -> VIRTUAL000001 00000001"}) << d.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(lines(d, "M-1"), (QStringList{"PRIMERA|2.000|12.5000|0.00|2", "SEGUNDA|0.000|0.0000|0.00|0"}));
    EXPECT_EQ(payments(d, "M-1"), "1 " + header(d, "M-1", "TOTAL") + " CONTADO");
    EXPECT_TRUE(d.model->Memo1().join('\n').contains("SELECT * FROM factfiscal"));
    // Only the CIA1 row of M-1 is written back, with flag_operado, docto and fecha_operado as
    // yyyyMMdd; the CIA2 row stays at '0'.
    const SourceRow written = k.source.rows("SELECT * FROM factfiscal WHERE doctoref = 'M-1' AND codigo_cia = 'CIA1'").first();
    EXPECT_EQ(written.text("flag_operado"), "1");
    EXPECT_EQ(written.text("docto"), "VIRTUAL000001 00000001");
    EXPECT_EQ(written.text("fecha_operado"), d.env.clock.now().date().toString("yyyyMMdd"));
    EXPECT_EQ(k.source.rows("SELECT * FROM factfiscal WHERE codigo_cia = 'CIA2' AND flag_operado = '0'").size(), 1);

    d.model->actNuevoExecute();
    // M-9 has no row in factfiscal at all, yet the expected message is "Documento ya importado",
    // and the new transaction is cancelled with nothing printed.
    d.model->tbMovimiento.setValue("ENLACE", "M-9");
    d.model->actImportarExecute();
    EXPECT_EQ(d.env.notes.messages.last(), "Documento ya importado");
    EXPECT_FALSE(d.model->tbMovimiento.isEditing()) << "the new transaction is cancelled";
    EXPECT_EQ(d.printed.size(), 1);
}

// A print that does not complete writes nothing back: the source row stays pending.
TEST(InterfaceTables, APrintThatDoesNotCompleteLeavesTheSourceRowPending)
{
    {
        SCOPED_TRACE("kind 7, polled");
        Kind7 k;
        k.add({});
        // The settings line makes the virtual printer report paper out, so the print never
        // completes.
        auto d = k.desk({"printer/virtualPaperOut=1"});
        EXPECT_EQ(d->tick(), PassEnd::Halted);
        ASSERT_FALSE(d->env.notes.messages.isEmpty());
        EXPECT_EQ(d->env.notes.messages.last(), "ERROR. al Importar informacion. Impresion no completada");
        EXPECT_TRUE(d->printed.isEmpty());
        // D1's flag stays '0', so a later pass can print it.
        EXPECT_EQ(k.flags("D1"), QStringList{"0"});
    }
    {
        SCOPED_TRACE("kind 11, on demand");
        Kind11 k;
        k.add({{"DOCTOREF", "M-1"}});
        // The same paper-out printer for kind 11, where the failure comes out of
        // actImportarExecute as a thrown AppError rather than as a note.
        ImportDesk d(11, {"printer/virtualPaperOut=1"}, {{"CONECCION", k.connection}, {"ACTIVACION", "CIA1"}});
        d.model->actNuevoExecute();
        d.model->tbMovimiento.setValue("ENLACE", "M-1");
        try {
            d.model->actImportarExecute();
            ADD_FAILURE() << "the print did not complete";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "Numero de Registros leidos no coincide con NUMREGISTROS");
        }
        EXPECT_FALSE(d.model->tbMovimiento.isEditing()) << "the transaction is cancelled";
        EXPECT_TRUE(d.printed.isEmpty());
        // factfiscal has a single row in total, and it is still pending.
        EXPECT_EQ(k.source.rows("SELECT * FROM factfiscal WHERE flag_operado = '0'").size(), 1);
    }
}

// The source refuses the printed number: the message says the document printed (so nobody
// prints it again) and the number reaches the source at a later pass.
TEST(InterfaceTables, AWriteBackTheSourceRefusesSaysTheDocumentPrinted)
{
    Kind7 k;
    k.add({});
    // A PL/pgSQL trigger raises on every UPDATE of factura_fiscal, so the print succeeds but the
    // write-back fails with the source's own message.
    k.source.exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'permiso denegado'; END $$ "
                  "LANGUAGE plpgsql");
    k.source.exec("CREATE TRIGGER refuse BEFORE UPDATE ON factura_fiscal FOR EACH ROW EXECUTE FUNCTION refuse()");
    auto d = k.desk();
    d->tick();
    // The stored transaction keeps the printed number even though the source refused it.
    EXPECT_EQ(header(*d, "D1", "DOCUMENTO"), "VIRTUAL000001 00000001");
    const QString all = d->env.notes.messages.join("|");
    EXPECT_TRUE(all.contains("ERROR: El documento VIRTUAL000001 00000001 se imprimio y quedo guardado, pero el "
                             "origen no recibio su numero"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("permiso denegado")) << "the source's own reason";
    // The source's error text and the desk's prefix must not stack into a doubled ERROR.
    EXPECT_FALSE(all.contains("ERROR: ERROR")) << all.toStdString();
    EXPECT_EQ(k.flags("D1"), QStringList{"0"});

    // With the trigger gone, reopening and ticking sends the stored number back. Only one
    // transaction is not EN PROCESO, so D1 is not printed a second time.
    k.source.exec("DROP TRIGGER refuse ON factura_fiscal");
    d->open();
    d->tick();
    EXPECT_EQ(k.flags("D1"), QStringList{"1"}) << d->env.notes.messages.join("|").toStdString();
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO <> 'EN PROCESO'"), 1) << "printed once";
}

TEST(InterfaceTables, ATickWhileTheOperatorTypesAnotherTransactionWaits)
{
    Kind7 k;
    k.add({});
    auto d = k.desk();
    // A transaction the operator started stays open, with a typed name, while the tick runs.
    d->model->actNuevoExecute();
    d->model->tbMovimiento.setValue("NOMBRECLIENTE", "TECLEADO A MANO");
    // The tick reports Progress yet prints nothing, and it leaves the typed transaction and D1's
    // flag as they were.
    EXPECT_EQ(d->tick(), PassEnd::Progress);
    EXPECT_TRUE(d->printed.isEmpty());
    EXPECT_EQ(d->model->tbMovimiento.text("NOMBRECLIENTE"), "TECLEADO A MANO") << "the typed transaction is untouched";
    EXPECT_EQ(k.flags("D1"), QStringList{"0"});
    d->model->tbMovimiento.setValue("ENLACE", "D1");
    d->model->actImportarExecute();
    EXPECT_EQ(d->count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 0) << "\"Importar\" does nothing in kind 7";
    // Once the operator cancels, the next tick prints D1.
    d->model->actCancelarExecute();
    EXPECT_EQ(d->tick(), PassEnd::Progress);
    EXPECT_EQ(d->printed, QStringList{"D1 -> VIRTUAL000001 00000001"});
}

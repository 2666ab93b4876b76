// tarnelkav --service --once on kind 7, run as an administrator would: a private
// PostgreSQL source, the virtual HKA printer, the waits at zero; exit status, log
// lines and the write-back in the source.
#include "Database.h"
#include "OdbcPeers.h"
#include "ServiceOutput.h"
#include "SourceTables.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct ServiceRun {
    int status = -1;
    QString log;
};

// The service's environment: its own data folder and settings, no display, the virtual
// printer; `extra` adds or changes variables.
QProcessEnvironment serviceEnvironment(const QTemporaryDir& dir, int kind, const QMap<QString, QString>& extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "TARNELKAV_DATABASE"})
        env.remove(name);
    env.insert("TARNELKAV_DATA", dir.filePath("data"));
    env.insert("TARNELKAV_CONFIG", dir.filePath("tarnelkav.ini"));
    env.insert("TARNELKAV_DATABASE_FORCEDWRITES", "0");
    env.insert("TARNELKAV_WAIT_SCALE", "0");
    env.insert("TARNELKAV_INSTALLATION_TIPOINTERFAZ", QString::number(kind));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

ServiceRun runService(const QTemporaryDir& dir, int kind = 7, const QMap<QString, QString>& extra = {})
{
    QProcess p;
    p.setProcessEnvironment(serviceEnvironment(dir, kind, extra));
    p.start(TARNELKAV_PROGRAM, {"--service", "--once"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// The installation's database, to point it at its source before the service runs.
void setSource(const QTemporaryDir& dir, const QString& connection, const QString& activacion)
{
    Database db("service-setup");
    db.open(dir.filePath("data/tarnelkav.fdb"), "masterkey");
    db.inTransaction([&] { db.exec("UPDATE EMPRESA SET CONECCION = ?, ACTIVACION = ?", {connection, activacion}); });
}
}

TEST(DatabaseService, Kind7PrintsWhatIsPendingAndExits)
{
    const QString connection = OdbcPeers::freshPostgresDatabase();
    OdbcSource source("test-service");
    source.open({connection, {}, {}});
    SourceTables::createFacturaFiscal(source, SourceTables::Flavour::FacturaFiscal);
    SourceTables::insert(source, "FACTURA_FISCAL", SourceTables::facturaFiscalRow({{"DOCTOREF", "S-1"}}));
    SourceTables::insert(source, "FACTURA_FISCAL",
                         SourceTables::facturaFiscalRow({{"DOCTOREF", "S-2"}, {"SECUENCIA", 2}}));
    QTemporaryDir dir;

    ServiceRun run = runService(dir);
    EXPECT_EQ(run.status, 1) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains("tipo 7 -: Error en de comunicacion Falta la cadena de conexion")) << run.log.toStdString();

    setSource(dir, connection, "CIA1");
    run = runService(dir);
    EXPECT_EQ(run.status, 0) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(" tipo 7 S-1: impreso VIRTUAL000001 00000001\n"))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(" tipo 7 S-2: impreso VIRTUAL000001 00000002\n")) << run.log.toStdString();
    EXPECT_EQ(source.rows("SELECT * FROM FACTURA_FISCAL WHERE FLAG_OPERADO = '1'").size(), 2);

    run = runService(dir);
    EXPECT_EQ(run.status, 0) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(": impreso ")) << "nothing left to print";
}

// A kind-12 document whose print did not complete stays a capture; the window leaves it to
// its operator, and the service, which has none, used to skip every tick after it and print
// nothing more, silently. The next start drops it and prints the document from the source.
TEST(DatabaseService, Kind12TakesAgainADocumentWhosePrintDidNotComplete)
{
    const QString connection = OdbcPeers::freshPostgresDatabase();
    OdbcSource source("test-service-12");
    source.open({connection, {}, {}});
    SourceTables::createInterface(source, "Interface");
    SourceTables::insert(source, "Interface", SourceTables::interfaceRow({{"DocumentoOrigen", "G6"}}));
    QTemporaryDir dir;
    // Without a source --once used to wait for it forever, saying nothing.
    ServiceRun run = runService(dir, 12);
    EXPECT_EQ(run.status, 1) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains("No se puede conectar con la fuente de datos: Falta la cadena de conexion"))
        << run.log.toStdString();
    setSource(dir, connection, "Interface");

    run = runService(dir, 12, {{"TARNELKAV_PRINTER_VIRTUALPAPEROUT", "1"}});
    EXPECT_EQ(run.status, 1) << run.log.toStdString();
    SourceTables::insert(source, "Interface",
                         SourceTables::interfaceRow({{"DocumentoOrigen", "G7"}, {"Correlativo", 2}}));
    run = runService(dir, 12);
    EXPECT_EQ(run.status, 0) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains("Se descarta la transaccion que quedo en proceso del documento G6")) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(" tipo 12 G6: impreso VIRTUAL000001 00000001\n")) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(" tipo 12 G7: impreso VIRTUAL000001 00000002\n")) << run.log.toStdString();
}

// SIGTERM finishes the document in hand and takes no other, however many are pending (the
// service used to print the whole pending list first).
TEST(DatabaseService, StopSignalEndsTheServiceAfterTheDocumentInHand)
{
    const QString connection = OdbcPeers::freshPostgresDatabase();
    OdbcSource source("test-service-stop");
    source.open({connection, {}, {}});
    SourceTables::createFacturaFiscal(source, SourceTables::Flavour::FacturaFiscal);
    constexpr int kPending = 6;
    for (int i = 1; i <= kPending; ++i)
        SourceTables::insert(source, "FACTURA_FISCAL",
                             SourceTables::facturaFiscalRow({{"DOCTOREF", QString("T-%1").arg(i)}, {"SECUENCIA", i}}));
    QTemporaryDir dir;
    runService(dir);
    setSource(dir, connection, "CIA1");

    QProcess p;
    p.setProcessEnvironment(serviceEnvironment(dir, 7, {{"TARNELKAV_WAIT_SCALE", "0.1"}}));
    p.start(TARNELKAV_PROGRAM, {"--service"});
    QString log;
    ASSERT_TRUE(waitForLogLine(p, log, "T-1: impreso")) << log.toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(60000));
    log += QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("Senal de parada recibida")) << log.toStdString();
    EXPECT_LT(log.count(": impreso "), kPending) << log.toStdString();
    EXPECT_EQ(source.rows("SELECT * FROM FACTURA_FISCAL WHERE FLAG_OPERADO = '1'").size(), log.count(": impreso "))
        << "each printed document is written back before the service ends";
}

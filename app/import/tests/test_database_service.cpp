// tarnelkav --service --once on kind 7, run as an administrator would: a private
// PostgreSQL source, the virtual HKA printer, the waits at zero; exit status, log
// lines and the write-back in the source.
#include "Database.h"
#include "OdbcPeers.h"
#include "SourceTables.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct ServiceRun {
    int status = -1;
    QString log;
};

ServiceRun runService(const QTemporaryDir& dir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "TARNELKAV_DATABASE"})
        env.remove(name);
    env.insert("TARNELKAV_DATA", dir.filePath("data"));
    env.insert("TARNELKAV_CONFIG", dir.filePath("tarnelkav.ini"));
    env.insert("TARNELKAV_DATABASE_FORCEDWRITES", "0");
    env.insert("TARNELKAV_WAIT_SCALE", "0");
    env.insert("TARNELKAV_INSTALLATION_TIPOINTERFAZ", "7");
    p.setProcessEnvironment(env);
    p.start(TARNELKAV_PROGRAM, {"--service", "--once"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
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

    {
        Database db("service-setup");
        db.open(dir.filePath("data/tarnelkav.fdb"), "masterkey");
        db.inTransaction([&] { db.exec("UPDATE EMPRESA SET CONECCION = ?, ACTIVACION = ?", {connection, "CIA1"}); });
    }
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

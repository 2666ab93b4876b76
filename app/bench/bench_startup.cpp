// Start-up on an empty database and on a large one: opening the shared tables must not
// read whole tables. Prints both times, their ratio and the peak memory.
#include "BenchSupport.h"
#include "FirebirdEmbedded.h"
#include "Settings.h"
#include "TdmGeneral.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {
// Points the program's data variable and settings file at `dataFolder`, then times only `start`;
// building the settings and the TdmGeneral falls outside the measured time.
double startOnce(const QString& dataFolder)
{
    qputenv("TARNELKAV_DATA", QFile::encodeName(dataFolder));
    setSettings(std::make_shared<Settings>(dataFolder + "/bench.ini"));
    TdmGeneral dm;
    return timeMs([&] { dm.start(dataFolder + "/no-sys"); });
}

// 100,000 customers, 50,000 products, 100,000 transactions with 500,000 lines; built once.
void fillLargeDatabase(const QString& dataFolder)
{
    // The marker file is written only after all three fill statements, so its presence skips the
    // long build on later runs; removing it makes the next run fill again.
    if (QFile::exists(dataFolder + "/filled"))
        return;
    QTextStream(stdout) << "building the large database (once)...\n";
    // A first start creates the database in the folder, so the tables exist before the inserts
    // below.
    startOnce(dataFolder);
    TdmGeneral dm;
    dm.start(dataFolder + "/no-sys");
    // Each EXECUTE BLOCK loops on the server, so 100,000 rows cost one statement instead of
    // 100,000 round trips.
    dm.ExecuteSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
                  "INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, IDCLASIFICACIONCLIENTE) "
                  "VALUES (:I, 'RUC-' || :I, 'CLIENTE ' || :I, '', 1); I = I + 1; END END");
    dm.ExecuteSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50000) DO BEGIN "
                  "INSERT INTO PRODUCTO (IDPRODUCTO, CODIGO, DESCRIPCION, IDARANCEL, PRECIO, COSTO, FLAGPRODUCTO, "
                  "IDAGRUPADOR, IDSUBAGRUPADOR) VALUES (:I, 'P' || :I, 'PRODUCTO ' || :I, 2, 1.5, 1, 1, 0, 0); "
                  "I = I + 1; END END");
    // Each transaction gets five lines keyed I * 5 + J: transaction 1 uses 6..10 and transaction 2
    // uses 11..15, so the keys never repeat.
    dm.ExecuteSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN WHILE (I <= 100000) DO BEGIN "
                  "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, IDVENDEDOR, "
                  "SUBTOTAL, IMPUESTO, TOTAL, FLAGIMPRESO) VALUES (:I, CURRENT_DATE, 1, 'VIRTUAL000001 ' || :I, "
                  "'CLIENTE', 0, 7.5, 0.53, 8.03, 1); J = 1; WHILE (J <= 5) DO BEGIN "
                  "INSERT INTO MOVIMIENTODETALLE (IDMOVIMIENTO, IDMOVIMIENTODETALLE, CODIGO, DESCRIPCION, CANTIDAD, "
                  "IDARANCEL, PRECIO, DESCUENTO, ARANCEL) VALUES (:I, :I * 5 + :J, 'P1', 'PRODUCTO', 1, 2, 1.5, 0, 0); "
                  "J = J + 1; END I = I + 1; END END");
    QFile marker(dataFolder + "/filled");
    marker.open(QIODevice::WriteOnly);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString root = qEnvironmentVariable("TARNELKAV_BENCH_DIR", QDir::tempPath() + "/tarnelkav-bench");
    qputenv("TARNELKAV_DATABASE_FORCEDWRITES", "0");
    // Only the empty folder is wiped on each run; the large one keeps its database and its marker.
    QDir(root + "/empty").removeRecursively();
    QDir().mkpath(root + "/empty");
    QDir().mkpath(root + "/large");
    prepareFirebirdEnvironment(root);
    fillLargeDatabase(root + "/large");

    // The first start on the empty folder pays for creating the database, so only the second start
    // is measured.
    startOnce(root + "/empty");  // creates the empty database
    const double empty = startOnce(root + "/empty");
    const double large = startOnce(root + "/large");
    QTextStream out(stdout);
    out << QString("start-up, empty database: %1 ms\n").arg(empty, 0, 'f', 1);
    out << QString("start-up, large database: %1 ms\n").arg(large, 0, 'f', 1);
    // A ratio of 1.30, for example 13.0 ms against 10.0 ms, is exactly at the target.
    out << QString("ratio: %1 (target at most 1.3)\n").arg(large / empty, 0, 'f', 2);
    out << QString("peak memory: %1 MB (target under 150 MB)\n").arg(peakMemoryMb(), 0, 'f', 1);
    return 0;
}

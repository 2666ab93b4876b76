// Kind 7 on a FACTURA_FISCAL table of a private PostgreSQL server: 100,000 printed rows
// and 500 pending documents of 10 rows, taken by the polled pass and printed through the
// print dispatch, the HKA driver and the virtual printer with TARNELKAV_WAIT_SCALE=0.
// Prints documents per second and the time of one pending-list query, without and with
// the index docs/import.md tells administrators to create.
#include "BenchSupport.h"
#include "FiscalPrinting.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "OdbcPeers.h"
#include "SourceStatements.h"
#include "SourceTables.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
// The printed rows stand for work already done, which the pending-list query must skip; 500 × 10
// adds 5,000 pending rows, 105,000 rows in all.
constexpr int kPrintedRows = 100000;
constexpr int kDocuments = 500;
constexpr int kLines = 10;

// Rows made by the server itself: 100,000 inserts one by one would time the set-up.
void fillSource(OdbcSource& source)
{
    SourceTables::createFacturaFiscal(source, SourceTables::Flavour::FacturaFiscal);
    // %1 is kLines (10): g % 10 numbers the line codes A-0 to A-9, g / 10 is the document number,
    // and NUMREGISTROS holds 10. The five parameters, in order, are the DOCTOREF prefix, DOCTO,
    // FLAG_OPERADO, the first SECUENCIA and the row count.
    const QString insert =
        "INSERT INTO FACTURA_FISCAL (TRANSACCION, CODCLIENTE, NOMBRE, DIRECCION, VENDEDOR, FACREF, OBSERVACIONES, "
        "CODIGO, DESCRIPCION, CANTIDAD, PRECIO, DESCUENTO, IMPUESTO, EFECTIVO, TARJETA, CHEQUE, CREDITO, DOCTOREF, "
        "DOCTO, FLAG_OPERADO, FECHA_HORA, USUARIO, CODIGO_CIA, FORMA_PAGO, SECUENCIA, NUMREGISTROS) "
        "SELECT '1', '8-123-456', 'CLIENTE DE PRUEBA', 'CALLE 50', 'No Asignado', '', '', 'A-' || (g % %1), "
        "'TORNILLO DE ACERO INOXIDABLE', 2, 12.50, 0, 7, 0, 0, 0, 0, CAST(? AS VARCHAR) || CAST(g / %1 AS VARCHAR), "
        "?, ?, '20240101080000', 'caja1', 'CIA1', 'CONTADO', CAST(? AS INTEGER) + g / %1, %1 "
        "FROM generate_series(0, CAST(? AS INTEGER) - 1) AS g";
    // Printed rows: g runs from 0 to 99,999, giving DOCTOREF H0 to H9999, SECUENCIA 0 to 9,999 and
    // FLAG_OPERADO '1'.
    source.exec(insert.arg(kLines), {"H", "HECHO", "1", 0, kPrintedRows});
    // Pending rows: DOCTO is null, FLAG_OPERADO is '0', and SECUENCIA starts at 100,000, so
    // documents P0 to P499 get 100,000 to 100,499 and no number they share with the printed rows.
    source.exec(insert.arg(kLines), {"P", QVariant(), "0", kPrintedRows, kDocuments * kLines});
    // ANALYZE refreshes PostgreSQL's planner statistics, so the first timing uses a plan made for
    // the full 105,000 rows.
    source.exec("ANALYZE FACTURA_FISCAL");
}

// Processor time of this process, the figure that does not depend on other programs.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double pendingQueryMs(OdbcSource& source)
{
    // The statement is kept as a list of lines; joining them with spaces makes one SQL text.
    const QString sql = SourceStatements::facturaFiscalPending().join(' ');
    QVector<double> samples;
    // Five runs with the median taken keep a single slow run from setting the figure; "CIA1" is
    // the CODIGO_CIA that fillSource wrote on every row.
    for (int i = 0; i < 5; ++i)
        samples << timeMs([&] { source.rows(sql, {"CIA1"}); });
    return medianMs(samples);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RecordingNotifier notes;
    ScopedNotifier scoped(notes);
    BenchInstallation bench;
    // Messages left over from the installation's start are cleared, so any message found later
    // comes from the import alone.
    notes.messages.clear();
    qputenv("TARNELKAV_WAIT_SCALE", "0");
    setWaitService(nullptr);
    // Interface kind 7 reads documents from a database table rather than from files.
    settings().setText("installation/TipoInterfaz", "7");

    const QString connection = OdbcPeers::freshPostgresDatabase();
    OdbcSource source("bench-source");
    source.open({connection, {}, {}});
    fillSource(source);
    QTextStream out(stdout);
    out << QString("pending-list query, %1 rows, no index: %2 ms\n")
               .arg(kPrintedRows + kDocuments * kLines)
               .arg(pendingQueryMs(source), 0, 'f', 1);
    // The first index follows the columns of the pending filter and order: flag, company,
    // sequence.
    source.exec("CREATE INDEX FACTURA_FISCAL_PENDIENTE ON FACTURA_FISCAL (FLAG_OPERADO, CODIGO_CIA, SECUENCIA)");
    source.exec("CREATE INDEX FACTURA_FISCAL_DOCTOREF ON FACTURA_FISCAL (DOCTOREF)");
    source.exec("ANALYZE FACTURA_FISCAL");
    out << QString("pending-list query with the index: %1 ms (target under 50)\n").arg(pendingQueryMs(source), 0, 'f', 1);
    out.flush();

    // The installation's company is pointed at the PostgreSQL source, with ACTIVACION set to the
    // same CIA1 that the rows carry.
    bench.dm.ExecuteSQL("UPDATE EMPRESA SET CONECCION = ?, ACTIVACION = ?", {connection, "CIA1"});
    MovimientoModel model(bench.dm);
    installFiscalPrinting(model);
    const std::shared_ptr<ImportEngine> engine = installImport(model);
    int printed = 0;
    QObject::connect(engine.get(), &ImportEngine::documentPrinted, [&] { ++printed; });
    // Any end of the pass stops the event loop, Halted with exit code 1, so the run measures
    // exactly one pass.
    QObject::connect(engine->pass(), &PolledPass::passEnded,
                     [](PassEnd end) { QCoreApplication::exit(end == PassEnd::Halted ? 1 : 0); });
    QElapsedTimer total;
    total.start();
    const double cpuBefore = cpuSeconds();
    model.open();
    // All three checks must pass: a clean exit, no messages, and all 500 documents printed.
    if (QCoreApplication::exec() != 0 || !notes.messages.isEmpty() || printed != kDocuments) {
        QTextStream(stderr) << "import stopped after " << printed << ": " << notes.messages.join(" | ") << '\n';
        return 1;
    }
    const double seconds = total.nsecsElapsed() / 1e9;
    out << QString("documents printed: %1 of %2 lines in one pass, last %3\n")
               .arg(printed)
               .arg(kLines)
               .arg(model.tbMovimiento.text("DOCUMENTO"));
    // printed is 500 here, since any other count returned above, so the division is never by zero.
    const double cpuMs = (cpuSeconds() - cpuBefore) * 1000 / printed;
    out << QString("documents per second: %1 (target at least 30); processor time %2 ms per document\n")
               .arg(printed / seconds, 0, 'f', 1)
               .arg(cpuMs, 0, 'f', 2);
    // This counts rows, not documents; before the pass there were 5,000 rows with the flag '0'.
    out << QString("still pending in the source: %1\n")
               .arg(source.rows("SELECT * FROM FACTURA_FISCAL WHERE FLAG_OPERADO = '0'").size());
    return 0;
}

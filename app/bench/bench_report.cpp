// "Ventas por Factura" on 100,000 documents with 500,000 lines and 105,000 payments in one
// month: the time from F9 to four filled grids, the time to export a tab to a spreadsheet
// (the 100,000 documents and the 500,000 lines), and the peak memory. The database is
// built once in $TARNELKAV_BENCH_DIR/report (default: a folder in memory) and kept.
// "--f9-only" stops after F9, for a profiler.
#include "BenchSupport.h"
#include "DateBox.h"
#include "FirebirdEmbedded.h"
#include "Globals.h"
#include "ReportGrid.h"
#include "TfconsVentasPorFactura.h"
#include "XlsxExport.h"

#include <QApplication>
#include <QTextStream>

namespace {
const QDate kMonth(2024, 3, 1);

// Every tenth document is a credit note; every twentieth is paid in two forms.
void fillMonth(TdmGeneral& dm)
{
    dm.ExecuteSQL(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE K INTEGER; BEGIN "
        "WHILE (I <= 100000) DO BEGIN "
        "K = CASE WHEN MOD(I, 10) = 0 THEN 2 ELSE 1 END; "
        "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, IDT, NOMBRECLIENTE, IDVENDEDOR, "
        "OBSERVACIONES, SUBTOTAL, DESCUENTO, IMPUESTO, TOTAL, FLAGIMPRESO, ENLACE) VALUES (:I, "
        "DATEADD(MOD(:I, 31) DAY TO DATE '2024-03-01'), :K, 'BENCH0000001 ' || LPAD(CAST(:I AS VARCHAR(8)), 8, '0'), "
        "'RUC-' || MOD(:I, 5000), 'CLIENTE ' || MOD(:I, 5000), 0, '', 50, 0, 3.5, 53.5, 1, 'QB-' || :I); "
        "J = 1; WHILE (J <= 5) DO BEGIN "
        "INSERT INTO MOVIMIENTODETALLE (IDMOVIMIENTO, IDMOVIMIENTODETALLE, CODIGO, DESCRIPCION, CANTIDAD, IDARANCEL, "
        "PRECIO, DESCUENTO, ARANCEL) VALUES (:I, :I * 5 + :J, 'P-' || MOD(:I * 5 + :J, 3000), "
        "'PRODUCTO DE PRUEBA ' || MOD(:I * 5 + :J, 3000), 2, 2, 5, 0, 0); J = J + 1; END "
        "IF (MOD(I, 20) = 0) THEN BEGIN "
        "INSERT INTO MOVIMIENTOPAGO (IDMOVIMIENTO, IDMOVIMIENTOPAGO, IDFORMAPAGO, VALOR) VALUES (:I, :I * 2, 1, 20); "
        "INSERT INTO MOVIMIENTOPAGO (IDMOVIMIENTO, IDMOVIMIENTOPAGO, IDFORMAPAGO, VALOR) VALUES (:I, :I * 2 + 1, 2, 33.5); "
        "END ELSE "
        "INSERT INTO MOVIMIENTOPAGO (IDMOVIMIENTO, IDMOVIMIENTOPAGO, IDFORMAPAGO, VALOR) VALUES (:I, :I * 2, 1, 53.5); "
        "I = I + 1; END END");
}

// Processor time of this process, so a busy machine does not hide the program's own cost.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

QString timed(const std::function<void()>& work)
{
    const double cpuBefore = cpuMs();
    const double wall = timeMs(work);
    return QString("%1 ms (processor %2 ms)").arg(wall, 0, 'f', 0).arg(cpuMs() - cpuBefore, 0, 'f', 0);
}

QString exportTime(TfconsVentasPorFactura& window, SalesTab tab, const QString& path)
{
    const std::unique_ptr<GridExportSource> source = window.grid(tab)->exportSource(VentasPorFactura::info(tab).caption);
    return timed([&] { exportXlsx(path, {source.get()}); });
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = qEnvironmentVariable("TARNELKAV_BENCH_DIR", QFileInfo(benchFolderTemplate()).path() +
                                                                          "/tarnelkav-bench");
    const QString folder = root + "/report";
    QDir().mkpath(folder);
    prepareFirebirdEnvironment(root);
    qputenv("TARNELKAV_DATA", QFile::encodeName(folder));
    qputenv("TARNELKAV_DATABASE_FORCEDWRITES", "0");
    setSettings(std::make_shared<Settings>(folder + "/bench.ini"));
    InstantWaitService instant;
    setWaitService(&instant);
    TdmGeneral dm;
    dm.start(folder + "/no-sys");

    QTextStream out(stdout);
    if (!QFile::exists(folder + "/filled")) {
        out << "filling one month: 100,000 documents, 500,000 lines (once)...\n";
        out.flush();
        fillMonth(dm);
        QFile(folder + "/filled").open(QIODevice::WriteOnly);
    }
    TfconsVentasPorFactura window(dm);
    window.fechaDel()->setDate(kMonth);
    window.fechaAl()->setDate(QDate(2024, 3, 31));
    out << "F9 to four filled grids: " << timed([&] { window.acObtenerDatosExecute(); })
        << " (target under 1000 ms)\n";
    out << QString("rows: %1 documents, %2 payments, %3 lines\n")
               .arg(window.grid(SalesTab::Detallado)->model()->dataRowCount())
               .arg(window.grid(SalesTab::DetalladoAP)->model()->dataRowCount())
               .arg(window.grid(SalesTab::DetalladoProducto)->model()->dataRowCount());
    if (app.arguments().contains("--f9-only")) {  // for a profiler: F9 and nothing else
        setWaitService(nullptr);
        return 0;
    }
    out << "export of the 100,000 documents to a spreadsheet: "
        << exportTime(window, SalesTab::Detallado, folder + "/documentos.xlsx") << " (target under 5000 ms)\n";
    out << "export of the 500,000 lines (the largest tab): "
        << exportTime(window, SalesTab::DetalladoProducto, folder + "/productos.xlsx") << "\n";
    out << QString("peak memory of F9 and the exports: %1 MB (target under 400 MB)\n").arg(peakMemoryMb(), 0, 'f', 0);
    // Last, as it holds a second copy of the month beside the window's.
    {
        VentasPorFactura report(dm.DbPrincipal);
        out << "of F9, reading the database (again, now cached): "
            << timed([&] { report.obtenerDatos(kMonth, QDate(2024, 3, 31)); }) << "\n";
    }
    setWaitService(nullptr);
    return 0;
}

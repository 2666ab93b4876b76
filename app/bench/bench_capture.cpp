// Capturing a long transaction: 200 lines, each post recomputing the totals, then 200
// payments. Prints the median time per line post and per totals recomputation.
#include "BenchSupport.h"
#include "FirebirdEmbedded.h"
#include "MovimientoModel.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "WaitService.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The application object is created before anything else so the bench installation and the
    // models that follow run inside a Qt application.
    QCoreApplication app(argc, argv);
    BenchInstallation bench;
    TdmGeneral& dm = bench.dm;

    MovimientoModel model(dm);
    model.open();
    model.actNuevoExecute();
    model.tbMovimiento.setValue("TRANSACCION", 1);
    model.tbMovimiento.setValue("NOMBRECLIENTE", "CLIENTE");
    model.enterLinesGrid();

    QVector<double> linePosts;
    QVector<double> totals;
    Dataset& lines = model.tbMovimientoDetalle;
    for (int i = 0; i < 200; ++i) {
        // Appending only when the grid is not already in Insert keeps each pass to one new row,
        // including the first, which may find a row opened by enterLinesGrid.
        if (lines.state() != Dataset::State::Insert)
            lines.append();
        lines.setValue("CODIGO", QString("P%1").arg(i));
        lines.setValue("DESCRIPCION", "ARTICULO");
        lines.setValue("CANTIDAD", 2);
        lines.setValue("PRECIO", "3.25");
        // The post and the totals recomputation are timed apart, so the two medians show how the
        // cost of a line splits between them.
        linePosts << timeMs([&] { lines.post(); });
        totals << timeMs([&] { model.recomputeTotals(); });
    }
    QVector<double> paymentPosts;
    Dataset& payments = model.tbMovimientoPago;
    for (int i = 0; i < 200; ++i) {
        payments.append();
        payments.setValue("IDFORMAPAGO", 2);
        payments.setValue("VALOR", "1.00");
        paymentPosts << timeMs([&] { payments.post(); });
    }
    QTextStream out(stdout);
    out << QString("line post with totals, median: %1 ms (target under 5 ms)\n").arg(medianMs(linePosts), 0, 'f', 2);
    out << QString("totals recomputation, median: %1 ms\n").arg(medianMs(totals), 0, 'f', 2);
    out << QString("payment post, median: %1 ms\n").arg(medianMs(paymentPosts), 0, 'f', 2);
    // Each line is 2 × 3.25 = 6.50, so 200 lines give 1,300.00 before any tax or discount the
    // model adds.
    out << QString("total after 200 lines: %1\n").arg(model.tbMovimiento.money("TOTAL").format(2));
    return 0;
}

// Printing 200 invoices of 20 lines each through the print dispatch, the HKA driver and
// the virtual printer, with the fixed pauses at zero. Prints the median per document.
#include "BenchSupport.h"
#include "FiscalPrinting.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "WaitService.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RecordingNotifier notes;
    ScopedNotifier scoped(notes);
    BenchInstallation bench;
    TdmGeneral& dm = bench.dm;
    notes.messages.clear();  // the start's port message

    MovimientoModel model(dm);
    installFiscalPrinting(model);
    model.open();
    QVector<double> documents;
    for (int doc = 0; doc < 200; ++doc) {
        // Each pass starts a new transaction, so the 200 documents are separate invoices.
        model.actNuevoExecute();
        model.tbMovimiento.setValue("TRANSACCION", 1);
        model.tbMovimiento.setValue("IDT", "8-123-456");
        model.tbMovimiento.setValue("NOMBRECLIENTE", "CLIENTE DE PRUEBA");
        for (int i = 0; i < 20; ++i)
            model.appendLine({QString("A-%1").arg(i), "TORNILLO DE ACERO INOXIDABLE", 2, "12.50"});
        // One payment, in form 1, for exactly the TOTAL the model computed, so the paid amount
        // matches the document.
        model.appendPayment(1, model.tbMovimiento.money("TOTAL"));
        // Only the print is timed; capturing the lines and the payment is left out of the figure.
        documents << timeMs([&] { model.actImprimirExecute(); });
        // Any message from the notifier counts as a failure and stops the bench at the first
        // document that raises one.
        if (!notes.messages.isEmpty()) {
            QTextStream(stderr) << "print failed: " << notes.messages.join(" | ") << '\n';
            return 1;
        }
    }
    QTextStream out(stdout);
    // The count is always 200 here, since a failed print returns before this line.
    out << QString("documents printed: %1, last %2\n").arg(documents.size()).arg(model.tbMovimiento.text("DOCUMENTO"));
    out << QString("print per document, median: %1 ms (target under 15 ms)\n").arg(medianMs(documents), 0, 'f', 2);
    return 0;
}

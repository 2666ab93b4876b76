/*
 * Captures a one-line invoice in the window and opens a print-journal entry for it, stamped with
 * the file and the virtual printer's serial.
 */
#include "SentDocument.h"

#include "DropFolder.h"
#include "MovimientoModel.h"

JournalEntry openSentDocument(MovimientoModel& model, const Database& db, const QString& file,
                              const QString& customer, qint64 lastInvoice)
{
    model.actNuevoExecute();
    model.tbMovimiento.setValue("TRANSACCION", 1);
    model.tbMovimiento.setValue("NOMBRECLIENTE", customer);
    model.appendLine({"A-1", "TORNILLO", 2, "12.50"});
    JournalEntry e;
    e.idMovimiento = model.tbMovimiento.integer("IDMOVIMIENTO");
    e.transaccion = 1;
    e.tipoInterfaz = 1;
    e.archivo = file;
    e.selloArchivo = fileStamp(file);
    e.idImpresora = 3;
    e.serial = "VIRTUAL000001";
    e.lastNumber = lastInvoice;
    // The id comes back from opening the entry, so the returned entry names the stored row.
    e.id = PrintJournal(db).open(e);
    return e;
}

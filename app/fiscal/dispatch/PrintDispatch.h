#pragma once
// "Guardar": the transaction is checked, its customer made sure of, read back through
// the two print queries and handed to the driver of the company's printer model.
#include "PrintJob.h"
#include "PrinterCatalogue.h"

#include <functional>

class MovimientoModel;
class PrintContext;

using PrinterDriver = std::function<QString(const PrintJob&, PrintContext&)>;

// The driver of each printer family (the program registers all three at start).
void setPrinterDriver(PrinterFamily family, PrinterDriver driver);
// The write-back of a printed number to the source system of an imported document;
// empty on success. Until an import kind installs one there is nothing to write back.
void setSourceWriteBack(std::function<QString(MovimientoModel&)> writeBack);

// Connects the model's "Guardar" to the dispatch below, and the print journal's
// reconciliation to the model's opening.
void installPrintDispatch(MovimientoModel& model);
// The whole print action; failures are shown as "ERROR: " + text.
void actImprimirExecute(MovimientoModel& model);
// qryImprimeFactura and qryImprimeFacturaPagos of the model's current transaction.
PrintJob readPrintJob(MovimientoModel& model);
// Refuses a transaction that still has no fiscal number, then writes the number back.
QString ActualizaEnlaces(MovimientoModel& model);

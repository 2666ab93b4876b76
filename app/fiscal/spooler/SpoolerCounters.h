#pragma once
// The spooler printer's counters, from the answer to its status request: after the status
// (field 2) a spooler that keeps them answers the registration number (3) and the last
// invoice, credit note and debit note numbers (4 to 6). A spooler that answers the status
// alone cannot tell.
#include "PrinterCounters.h"

// None, with the reason, when the answer does not carry the counters.
std::optional<PrinterCounters> spoolerCounters(const QString& statusAnswer, QString& why);
// One status exchange with the spooler program of model `idImpresora`.
std::optional<PrinterCounters> readSpoolerCounters(int idImpresora, QString& why);

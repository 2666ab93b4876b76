#pragma once
// The spooler printer's counters, from the answer to its status request: after the status
// (field 2) a spooler that keeps them answers the registration number (3) and the last
// invoice, credit note and debit note numbers (4 to 6). A spooler that answers the status
// alone cannot tell; one that answers something other than a status (a refusal) or nothing
// at all did not answer, and is asked again later.
#include "PrinterCounters.h"

CounterReading spoolerCounters(const QString& statusAnswer);
// One status exchange with the spooler program of model `idImpresora`.
CounterReading readSpoolerCounters(int idImpresora);

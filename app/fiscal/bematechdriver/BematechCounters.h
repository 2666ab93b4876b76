#pragma once
// The Bematech printer's counters through its library: the registration number and the
// last invoice and credit note numbers (the model prints no debit notes).
#include "PrinterCounters.h"

CounterReading readBematechCounters(int idImpresora);

#pragma once
// The HKA printer's counters, from its status answer S1 (registration number and the last
// invoice, credit note and debit note numbers), for the print journal's reconciliation.
#include "PrinterCounters.h"

CounterReading readHkaCounters(int idImpresora);
// A last number as S1 gives it; none when the field is not a number.
std::optional<qint64> hkaNumber(const QString& field);

#pragma once
// The fiscal reports a spooler printer makes: the X and Z reports and the reprint of a
// stored document. Each returns empty on success, else the text to show.
#include <QString>

enum class SpoolerReport { X, Z };

// Hands "<REPORTE_X>" or "<REPORTE_Z>" to the model's spooler program and returns after a
// short pause without waiting for it: nothing comes back from a report.
QString ReporteSpooler(int idImpresora, SpoolerReport report);

// The same report for a closing run from a script: waits for the spooler and reads its
// answer. Empty when the answer acknowledges the report, else the reason.
QString ReporteSpoolerConfirmado(int idImpresora, SpoolerReport report);

// Reprints document `number` of `kind` ("0" invoice, "1" credit note, "2" debit note) and
// waits for the spooler to end. Model 14 and every model below 12 use the program of
// models 5 to 11.
QString ReimprimirSpooler(int idImpresora, const QString& kind, long long number);

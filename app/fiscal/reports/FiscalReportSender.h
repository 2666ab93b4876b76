#pragma once
// Sends the fiscal report requests to the printer of a model: HKA commands through the
// HKA wrapper, X and Z reports through the driver of the model's family, reprints through
// the spooler program. Each call returns empty, or the text to show the operator.
#include "PrinterCatalogue.h"

#include <QString>

enum class ReportXZ { X, Z };

class FiscalReportSender {
public:
    explicit FiscalReportSender(int idImpresora);

    int model() const { return model_; }
    PrinterFamily family() const { return printerFamily(model_); }

    // The check a window runs when it opens (HKA models only): empty when the printer is
    // ready, else "ERROR : " + the reason.
    QString verificarImpresora() const;
    // The X or Z report on the model's printer. The spooler is handed the request and not
    // awaited; the HKA and Bematech printers answer at once.
    QString reporte(ReportXZ report) const;
    // The same report, waiting for a spooler's answer, for a closing run from a script.
    QString reporteConfirmado(ReportXZ report) const;
    // An HKA command, whatever the model: empty or "ERROR: " + the printer's text.
    QString enviarComando(const QString& command) const;
    // Reprint of document `number` of `kind` ("0" invoice, "1" credit note, "2" debit note).
    QString reimprimir(const QString& kind, qint64 number) const;

private:
    QString noPrinter() const;
    // An X or Z report on an HKA printer; one whose answer was lost is judged by the
    // printer's report counter before and after.
    QString reporteHka(ReportXZ report) const;

    int model_;
};

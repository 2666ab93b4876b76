#pragma once
// What the two memory report windows share without their widgets: the printer check
// when they open, the dates (yesterday and today) and the two range fields.
#include "FiscalReportSender.h"

#include <QDate>

class MemoryReport {
public:
    MemoryReport(int idImpresora, const QDate& today);

    // The printer check; the print buttons work only when it found nothing.
    QString abrir();
    bool botonesHabilitados() const { return ready_; }
    // The requests are HKA commands: only HKA printers understand them.
    bool entiendeLaImpresora() const { return sender_.family() == PrinterFamily::Hka; }

    QDate fechaInicial, fechaFinal;
    QString rangoInicial = "0", rangoFinal = "0";

protected:
    FiscalReportSender sender_;

private:
    bool ready_ = false;
};

#pragma once
// "Reportes de Memoria Fiscal" without its window: the fields, the opening check and
// the three print buttons. Each button returns empty or the text to show.
#include "FiscalReportRequests.h"
#include "FiscalReportSender.h"

#include <QDate>

class MemoriaFiscal {
public:
    // The dates start at yesterday and today.
    MemoriaFiscal(int idImpresora, const QDate& today);

    // The printer check; the print buttons work only when it found nothing.
    QString abrir();
    bool botonesHabilitados() const { return ready_; }
    // The requests are HKA commands: only HKA printers understand them.
    bool entiendeLaImpresora() const { return sender_.family() == PrinterFamily::Hka; }

    TipoReporte tipo = TipoReporte::Detallado;
    QDate fechaInicial, fechaFinal;
    QString rangoInicial = "0", rangoFinal = "0";

    QString imprimirPorFechas();
    QString imprimirPorNumeros();
    QString imprimirUltimoDocumento();

private:
    QString send(const QString& command);

    FiscalReportSender sender_;
    bool ready_ = false;
};

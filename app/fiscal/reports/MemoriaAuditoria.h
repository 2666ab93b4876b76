#pragma once
// "Reportes de Memoria de Auditoria" without its window: the fields, the opening check
// and the four buttons. Each button returns empty or the text to show.
#include "FiscalReportSender.h"

#include <QDate>

class MemoriaAuditoria {
public:
    // The dates start at yesterday and today.
    MemoriaAuditoria(int idImpresora, const QDate& today);

    QString abrir();
    bool botonesHabilitados() const { return ready_; }
    // A spooler reprint takes one number: "Rango Final" is for HKA printers.
    bool rangoFinalHabilitado() const { return sender_.model() < 5; }
    // Only HKA printers have a request by dates.
    bool porFechasDisponible() const { return sender_.model() < 5; }
    bool entiendeLaImpresora() const { return sender_.family() == PrinterFamily::Hka; }

    int tipo = 0;  // index into auditKinds()
    QDate fechaInicial, fechaFinal;
    QString rangoInicial = "0", rangoFinal = "0";
    QString ruc;

    QString imprimirPorFechas();
    // HKA models: the audit report of the number range; models 5 and above: a reprint of
    // the starting number by the spooler program.
    QString imprimirPorNumeros();
    QString imprimirPorRuc();
    QString estadoDeMemoria();

private:
    FiscalReportSender sender_;
    bool ready_ = false;
};

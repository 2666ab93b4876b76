#pragma once
// "Reportes de Memoria de Auditoria" without its window: the document kind, the
// identification and the four buttons. Each button returns empty or the text to show.
#include "MemoryReport.h"

class MemoriaAuditoria : public MemoryReport {
public:
    using MemoryReport::MemoryReport;

    // A spooler reprint takes one number: "Rango Final" is for HKA printers.
    bool rangoFinalHabilitado() const { return sender_.model() < 5; }
    // Only HKA printers have a request by dates.
    bool porFechasDisponible() const { return sender_.model() < 5; }

    int tipo = 0;  // index into auditKinds()
    QString ruc;

    QString imprimirPorFechas();
    // HKA models: the audit report of the number range; models 5 and above: a reprint of
    // the starting number by the spooler program.
    QString imprimirPorNumeros();
    QString imprimirPorRuc();
    QString estadoDeMemoria();
};

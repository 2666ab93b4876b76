/*
 * Turns the audit memory window's fields into requests: HKA commands by dates, number range,
 * identification and memory state, or, for models 5 and above, a spooler reprint of one number.
 */
#include "MemoriaAuditoria.h"

#include "Errors.h"
#include "FiscalReportRequests.h"

QString MemoriaAuditoria::imprimirPorFechas()
{
    // Models 5 and above have no request by dates; the empty result shows nothing.
    if (!porFechasDisponible())
        return {};
    return sender_.enviarComando(auditoriaPorFechas(tipo, fechaInicial, fechaFinal));
}

QString MemoriaAuditoria::imprimirPorNumeros()
{
    try {
        // The reprint takes up to 8 digits and ignores rangoFinal; for tipo above 2 spoolerKind
        // gives an empty kind, passed on as it is.
        if (sender_.model() >= 5)
            return sender_.reimprimir(spoolerKind(tipo), rangeNumber(rangoInicial, 8));
        return sender_.enviarComando(auditoriaPorNumeros(tipo, rangeNumber(rangoInicial, 7), rangeNumber(rangoFinal, 7)));
    } catch (const AppError& e) {
        // A range that rangeNumber rejects sends nothing and becomes the text to show.
        return "ERROR: " + e.message();
    }
}

QString MemoriaAuditoria::imprimirPorRuc() { return sender_.enviarComando(auditoriaPorRuc(ruc)); }

QString MemoriaAuditoria::estadoDeMemoria() { return sender_.enviarComando(kEstadoMemoria); }

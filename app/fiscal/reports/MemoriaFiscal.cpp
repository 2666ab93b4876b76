/*
 * Turns the fiscal memory window's type, dates and range fields into HKA commands and sends them
 * through the sender.
 */
#include "MemoriaFiscal.h"

#include "Errors.h"

QString MemoriaFiscal::imprimirPorFechas()
{
    return sender_.enviarComando(memoriaFiscalPorFechas(tipo, fechaInicial, fechaFinal));
}

QString MemoriaFiscal::imprimirPorNumeros()
{
    try {
        // Both numbers are checked to 6 digits before the command is built, so a bad field sends
        // nothing.
        return sender_.enviarComando(
            memoriaFiscalPorNumeros(tipo, rangeNumber(rangoInicial, 6), rangeNumber(rangoFinal, 6)));
    } catch (const AppError& e) {
        return "ERROR: " + e.message();
    }
}

QString MemoriaFiscal::imprimirUltimoDocumento() { return sender_.enviarComando(kUltimoDocumento); }

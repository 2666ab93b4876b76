/*
 * Queries the printer before a document: checks its status, then reads its date, its registration
 * number and the last number of the given kind. Any AppError on the way cancels whatever is open
 * and comes back in Comando with Serial cleared, so callers test Comando first. A counter that
 * cannot be read only raises a notification and leaves counterRead false.
 */
#include "BematechCalls.h"
#include "Errors.h"
#include "Notifier.h"
#include "PrinterCounters.h"
#include "uComandosBematech.h"

using namespace bematech_calls;

namespace {
// A first failed check may be a stale port: release it and, if the printer then answers,
// take it again.
void verifyStatusReopeningPort(fiscal::BematechLibrary& library)
{
    int ack = 0, st1 = 0, st2 = 0;
    int code = library.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2);
    if (code != fiscal::BematechCode::Ok) {
        // Closes the port and checks again. Only if that answers is the port reopened and checked
        // a third time, and the last result is the one judged.
        library.Bematech_FI_CierraPuertaSerial();
        code = library.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2);
        if (code == fiscal::BematechCode::Ok) {
            library.Bematech_FI_AbrePuertaSerial();
            code = library.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2);
        }
    }
    check(code);
}

QDate printerDate(fiscal::BematechLibrary& library)
{
    std::string date(fiscal::kBematechDateWidth, ' ');
    std::string time(fiscal::kBematechTimeWidth, ' ');
    check(library.Bematech_FI_FechaHoraImpresora(date, time));
    return printerDateOf(date);
}
}

BematechStatus ConsultarBematech(fiscal::BematechLibrary& library, int kind)
{
    BematechStatus status;
    try {
        verifyStatusReopeningPort(library);
        status.Fecha = printerDate(library);
        status.Serial = readSerial(library);
        const Counter counter = readCounter(library, kind);
        if (counter.code != fiscal::BematechCode::Ok)
            notifier().message(TextoErrorBematech(counter.code), Notifier::Kind::Error);
        status.lastNumber = counter.lastNumber;
        // Both fields get the same next number, taken from the one counter read for `kind`;
        // callers pick the field that matches it.
        status.NumFacturas = status.NumNC = static_cast<int>(numberAfter(PrinterFamily::Bematech, counter.lastNumber));
        status.counterRead = counter.code == fiscal::BematechCode::Ok;
    } catch (const AppError& e) {
        library.Bematech_FI_AnulaCupon();
        status.Comando = e.message();
        status.Serial.clear();
    }
    return status;
}

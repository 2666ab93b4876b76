/*
 * Sends single-record requests to the spooler program of a model's family: an X or Z report, or a
 * reprint. Each call builds a fresh SpoolerExchange in gRutaSistema. An AppError from file
 * handling is turned into the returned text. Only the confirmed report and the reprint wait for
 * the program and read its answer.
 */
#include "SpoolerReports.h"

#include "Errors.h"
#include "Globals.h"
#include "SpoolerAnswer.h"
#include "SpoolerDocumentRequest.h"
#include "SpoolerExchange.h"
#include "WaitService.h"

namespace {
SpoolerExchange exchangeFor(int idImpresora) { return {gRutaSistema, spoolerProgram(spoolerFamilyFor(idImpresora))}; }

QString reportRecord(SpoolerReport report) { return report == SpoolerReport::X ? "<REPORTE_X>" : "<REPORTE_Z>"; }
}

QString ReporteSpooler(int idImpresora, SpoolerReport report)
{
    try {
        const SpoolerExchange exchange = exchangeFor(idImpresora);
        exchange.writeRequest({reportRecord(report)});
        exchange.startDetached();
    } catch (const AppError& e) {
        return e.message();
    }
    // The 1.5-second pause through waitService comes after the try block, so it is reached only
    // when the request was written.
    waitService().wait(1500);
    return {};
}

QString ReporteSpoolerConfirmado(int idImpresora, SpoolerReport report)
{
    try {
        const SpoolerExchange exchange = exchangeFor(idImpresora);
        exchange.writeRequest({reportRecord(report)});
        if (!exchange.run())
            return QString("No se pudo iniciar el programa spooler %1. El reporte no se imprimio.")
                .arg(spoolerProgram(spoolerFamilyFor(idImpresora)).path);
        const std::optional<QStringList> answer = exchange.readAnswer();
        if (!answer || answer->isEmpty())
            return "El programa spooler termino sin respuesta. Verifique en la impresora si el reporte se imprimio.";
        // The report is acknowledged when the first field of the last answer line equals the
        // record's tag without brackets. "<REPORTE_Z>" gives "REPORTE_Z", so an answer
        // "<REPORTE_Z,...>" counts.
        if (answerFields(answer->last()).value(0) == reportRecord(report).mid(1).chopped(1))
            return {};
        return QString("El programa spooler no imprimio el reporte: %1").arg(answer->last());
    } catch (const AppError& e) {
        return e.message();
    }
}

QString ReimprimirSpooler(int idImpresora, const QString& kind, long long number)
{
    try {
        const SpoolerExchange exchange = exchangeFor(idImpresora);
        exchange.writeRequest({reprintRecord(kind, number)});
        // The request is written first, then a 500 ms pause through waitService comes before the
        // program starts.
        waitService().wait(500);
        if (!exchange.run())
            return "Error. Reimprimiendo Documento.";
        // A refusal the spooler writes (a number the printer does not have) is said: the
        // operator otherwise takes it that a copy printed.
        const std::optional<QStringList> answer = exchange.readAnswer();
        // Only a last line whose first field is "ERROR" counts as a refusal. A missing or empty
        // answer returns empty, as a success.
        if (answer && !answer->isEmpty() && answerFields(answer->last()).value(0) == "ERROR")
            return QString("El documento no se reimprimio: %1").arg(answer->last());
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

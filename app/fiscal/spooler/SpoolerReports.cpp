#include "SpoolerReports.h"

#include "Errors.h"
#include "Globals.h"
#include "SpoolerDocumentRequest.h"
#include "SpoolerExchange.h"
#include "WaitService.h"

namespace {
SpoolerExchange exchangeFor(int idImpresora) { return {gRutaSistema, spoolerProgram(spoolerFamilyFor(idImpresora))}; }
}

QString ReporteSpooler(int idImpresora, SpoolerReport report)
{
    try {
        const SpoolerExchange exchange = exchangeFor(idImpresora);
        exchange.writeRequest({report == SpoolerReport::X ? "<REPORTE_X>" : "<REPORTE_Z>"});
        exchange.startDetached();
    } catch (const AppError& e) {
        return e.message();
    }
    waitService().wait(1500);
    return {};
}

QString ReimprimirSpooler(int idImpresora, const QString& kind, long long number)
{
    try {
        const SpoolerExchange exchange = exchangeFor(idImpresora);
        exchange.writeRequest({reprintRecord(kind, number)});
        waitService().wait(500);
        if (!exchange.run())
            return "Error. Reimprimiendo Documento.";
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

#include "SpoolerCounters.h"

#include "Errors.h"
#include "Globals.h"
#include "SpoolerAnswer.h"
#include "SpoolerExchange.h"

std::optional<PrinterCounters> spoolerCounters(const QString& statusAnswer, QString& why)
{
    const QStringList fields = answerFields(statusAnswer);
    if (fields.size() < 7) {
        why = "el programa spooler no informa los contadores de la impresora";
        return std::nullopt;
    }
    PrinterCounters counters;
    counters.serial = fields[3].trimmed();
    for (int kind = 0; kind < 3; ++kind) {
        bool ok = false;
        const qint64 last = fields[4 + kind].trimmed().toLongLong(&ok);
        if (ok)
            counters.lastNumber[static_cast<size_t>(kind)] = last;
    }
    return counters;
}

std::optional<PrinterCounters> readSpoolerCounters(int idImpresora, QString& why)
{
    const auto model = spoolerModel(idImpresora);
    if (!model) {
        why = QString("la impresora %1 no es un modelo de spooler").arg(idImpresora);
        return std::nullopt;
    }
    const SpoolerExchange exchange(gRutaSistema, spoolerProgram(model->family));
    exchange.writeRequest({"<OBTENER_ESTADO_IMP>"});
    if (!exchange.run()) {
        why = "no se pudo iniciar el programa spooler";
        return std::nullopt;
    }
    const auto answer = exchange.readAnswer();
    if (!answer || answer->isEmpty()) {
        why = "el programa spooler termino sin respuesta";
        return std::nullopt;
    }
    return spoolerCounters(answer->first(), why);
}

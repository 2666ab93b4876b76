/*
 * Reads the registration number and the last document numbers from the first line of a status
 * answer. spoolerCounters takes a line already read, and readSpoolerCounters runs one status
 * exchange in gRutaSistema to get that line. Field 2 must parse as an integer for the line to
 * count as a status.
 */
#include "SpoolerCounters.h"

#include "Errors.h"
#include "Globals.h"
#include "SpoolerAnswer.h"
#include "SpoolerExchange.h"

CounterReading spoolerCounters(const QString& statusAnswer)
{
    const QStringList fields = answerFields(statusAnswer);
    bool isStatus = false;
    // A refusal such as "<ERROR,texto>" has only two fields, so isStatus stays false and the
    // reading is noAnswer.
    if (fields.size() > 2)
        fields[2].trimmed().toInt(&isStatus);
    if (!isStatus)
        return CounterReading::noAnswer("el programa spooler no dio el estado de la impresora: " + statusAnswer);
    if (fields.size() < 7)
        return CounterReading::cannotTell("el programa spooler no informa los contadores de la impresora");
    PrinterCounters counters;
    counters.serial = fields[3].trimmed();
    for (int kind = 0; kind < 3; ++kind) {
        bool ok = false;
        // Kind 0 reads field 4 (invoice), 1 reads field 5 (credit note) and 2 reads field 6 (debit
        // note). A field that does not parse leaves that counter at its default instead of failing
        // the reading.
        const qint64 last = fields[4 + kind].trimmed().toLongLong(&ok);
        if (ok)
            counters.lastNumber[static_cast<size_t>(kind)] = last;
    }
    return CounterReading::of(counters);
}

CounterReading readSpoolerCounters(int idImpresora)
{
    const auto model = spoolerModel(idImpresora);
    if (!model)
        return CounterReading::cannotTell(QString("la impresora %1 no es un modelo de spooler").arg(idImpresora));
    const SpoolerExchange exchange(gRutaSistema, spoolerProgram(model->family));
    exchange.writeRequest({"<OBTENER_ESTADO_IMP>"});
    if (!exchange.run())
        return CounterReading::noAnswer("no se pudo iniciar el programa spooler");
    const auto answer = exchange.readAnswer();
    // A missing answer file and a file with no non-empty lines are both treated as no answer.
    if (!answer || answer->isEmpty())
        return CounterReading::noAnswer("el programa spooler termino sin respuesta");
    return spoolerCounters(answer->first());
}

#include "HkaCounters.h"

#include "Ansi.h"
#include "HkaLibrary.h"
#include "HkaStatus.h"
#include "InterfazFiscal.h"

#include <QFile>

std::optional<qint64> hkaNumber(const QString& field)
{
    bool ok = false;
    const qint64 n = field.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

CounterReading readHkaCounters(int)
{
    InterfazFiscal& hka = InterfazFiscal::instance();
    if (hka.port.isEmpty())
        return CounterReading::noAnswer("Puerto de Impresora no Asignado.");
    fiscal::HkaLibrary& library = hka.library();
    if (!library.CheckFprinter())
        library.OpenFpctrl(toAnsi(hka.port).toStdString());
    QString answer = hka.ConsultarEstado("S1");
    if (!hka.errorText.isEmpty()) {
        // A printer out of paper flags the error but still answers its counters: the answer
        // file is deleted before each request, so one that is there is this answer.
        QFile file(InterfazFiscal::answerFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return CounterReading::noAnswer(QString("sin respuesta en el puerto %1 (%2)").arg(hka.port, hka.errorText));
        answer = firstAnswerLine(file.readAll());
    }
    // A status cut short is a line that failed, not a printer without counters.
    const tgIFS1 s1 = LeerS1(answer);
    if (!s1.valid)
        return CounterReading::noAnswer("la impresora devolvio un estado incompleto");
    PrinterCounters counters;
    counters.serial = s1.Serial;
    counters.lastNumber = {hkaNumber(s1.UltimaFactura), hkaNumber(s1.UltimaNC), hkaNumber(s1.UltimaND)};
    counters.date = s1.Fecha;
    return CounterReading::of(counters);
}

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

std::optional<PrinterCounters> readHkaCounters(int, QString& why)
{
    InterfazFiscal& hka = InterfazFiscal::instance();
    if (hka.port.isEmpty()) {
        why = "Puerto de Impresora no Asignado.";
        return std::nullopt;
    }
    fiscal::HkaLibrary& library = hka.library();
    if (!library.CheckFprinter())
        library.OpenFpctrl(toAnsi(hka.port).toStdString());
    QString answer = hka.ConsultarEstado("S1");
    if (!hka.errorText.isEmpty()) {
        // A printer out of paper flags the error but still answers its counters: the answer
        // file is deleted before each request, so one that is there is this answer.
        QFile file(InterfazFiscal::answerFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            why = hka.errorText;
            return std::nullopt;
        }
        answer = firstAnswerLine(file.readAll());
    }
    const tgIFS1 s1 = LeerS1(answer);
    if (!s1.valid) {
        why = "la impresora devolvio un estado incompleto";
        return std::nullopt;
    }
    PrinterCounters counters;
    counters.serial = s1.Serial;
    counters.lastNumber = {hkaNumber(s1.UltimaFactura), hkaNumber(s1.UltimaNC), hkaNumber(s1.UltimaND)};
    counters.date = s1.Fecha;
    return counters;
}

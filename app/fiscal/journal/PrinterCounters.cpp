#include "PrinterCounters.h"

#include "Errors.h"

#include <QHash>

namespace {
QHash<PrinterFamily, CounterReader>& readers()
{
    static QHash<PrinterFamily, CounterReader> registry;
    return registry;
}
}

void setCounterReader(PrinterFamily family, CounterReader reader) { readers()[family] = std::move(reader); }

std::optional<PrinterCounters> readPrinterCounters(int idImpresora, QString& why)
{
    const CounterReader reader = readers().value(printerFamily(idImpresora));
    if (!reader) {
        why = "este modelo de impresora no informa sus contadores";
        return std::nullopt;
    }
    try {
        return reader(idImpresora, why);
    } catch (const AppError& e) {
        why = e.message();
        return std::nullopt;
    }
}

QString fiscalNumber(const QString& serial, qint64 number)
{
    return serial + " " + QString::number(number).rightJustified(8, '0');
}

/*
 * Keeps one reader of printer counters per printer family and turns what that reader gives, or the
 * AppError it throws, into a CounterReading. It also works out the number a family gives next and
 * the text a fiscal number is stored as.
 */
#include "PrinterCounters.h"

#include "Errors.h"

#include <QHash>

namespace {
QHash<PrinterFamily, CounterReader>& readers()
{
    // A function-local static, built on first use and shared by every setCounterReader and
    // readPrinterCounters call.
    static QHash<PrinterFamily, CounterReader> registry;
    return registry;
}
}

void setCounterReader(PrinterFamily family, CounterReader reader) { readers()[family] = std::move(reader); }

CounterReading readPrinterCounters(int idImpresora)
{
    const CounterReader reader = readers().value(printerFamily(idImpresora));
    // A family no reader was set for gets an empty std::function from value(). That is an answer
    // that cannot tell, not a missing answer, so the entry is judged in doubt at once.
    if (!reader)
        return CounterReading::cannotTell("este modelo de impresora no informa sus contadores");
    try {
        return reader(idImpresora);
    } catch (const AppError& e) {
        return CounterReading::noAnswer(e.message());
    }
}

qint64 numberAfter(PrinterFamily family, qint64 last)
{
    constexpr qint64 kLargestBematechNumber = 999999;
    // Bematech: 999999 % 999999 + 1 = 1 and 5 % 999999 + 1 = 6. Any other family: 999999 gives
    // 1000000.
    return family == PrinterFamily::Bematech ? last % kLargestBematechNumber + 1 : last + 1;
}

bool numbersStartAgain(PrinterFamily family) { return family == PrinterFamily::Bematech; }

QString fiscalNumber(const QString& serial, qint64 number)
{
    // For example ("VIRTUAL000001", 8) gives "VIRTUAL000001 00000008".
    return serial + " " + QString::number(number).rightJustified(8, '0');
}

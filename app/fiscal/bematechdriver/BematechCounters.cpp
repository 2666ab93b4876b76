#include "BematechCounters.h"

#include "BematechAccess.h"
#include "BematechCalls.h"
#include "uComandosBematech.h"

using namespace bematech_calls;

std::optional<PrinterCounters> readBematechCounters(int, QString& why)
{
    fiscal::BematechLibrary& library = bematechLibrary();
    PrinterCounters counters;
    counters.serial = readSerial(library);  // AppError: the caller gives its text as the reason
    for (int kind = 1; kind <= 2; ++kind) {
        const Counter counter = readCounter(library, kind);
        if (counter.code != fiscal::BematechCode::Ok) {
            why = TextoErrorBematech(counter.code);
            return std::nullopt;
        }
        counters.lastNumber[static_cast<size_t>(kind - 1)] = counter.lastNumber;
    }
    return counters;
}

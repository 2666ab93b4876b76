#include "BematechCounters.h"

#include "BematechAccess.h"
#include "BematechCalls.h"
#include "uComandosBematech.h"

using namespace bematech_calls;

namespace {
// The printer was not reached: it may answer a moment later.
bool unreached(int code)
{
    namespace C = fiscal::BematechCode;
    return code == C::CommunicationError || code == C::PortOpenError || code == C::PrinterOffline ||
           code == C::StatusFileError;
}
}

CounterReading readBematechCounters(int)
{
    fiscal::BematechLibrary& library = bematechLibrary();
    PrinterCounters counters;
    counters.serial = readSerial(library);  // AppError: not answered, the caller gives its text as the reason
    for (int kind = 1; kind <= 2; ++kind) {
        const Counter counter = readCounter(library, kind);
        if (counter.code != fiscal::BematechCode::Ok)
            return unreached(counter.code) ? CounterReading::noAnswer(TextoErrorBematech(counter.code))
                                           : CounterReading::cannotTell(TextoErrorBematech(counter.code));
        counters.lastNumber[static_cast<size_t>(kind - 1)] = counter.lastNumber;
    }
    return CounterReading::of(counters);
}

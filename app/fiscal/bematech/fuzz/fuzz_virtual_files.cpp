// The virtual Bematech printer's files: its state ("state.txt": read, written back and read
// again to the same state, then printed in a report) and its last document
// ("last-document.txt", read back into tape lines for a copy).
#include "PrinterState.h"
#include "TapeLayout.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

using namespace fiscal::bematech;

namespace {
constexpr int kLargestCounter = 999999;  // the printer's counters have 6 digits

bool countersInRange(const PrinterState& s)
{
    for (int counter : {s.lastInvoice, s.lastCreditNote, s.lastZReport, s.cancelledToday})
        if (counter < 0 || counter > kLargestCounter)
            return false;
    return true;
}

void readState(std::string_view text)
{
    PrinterState state;
    try {
        state = parseState(text);
    } catch (const std::runtime_error&) {
        return;  // a damaged file stops the printer: nothing is numbered from it
    }
    if (!countersInRange(state) || !(parseState(serializeState(state)) == state))
        __builtin_trap();
    reportLines("LECTURA X", state, PrintoutStamp{"BE0912345678", "15/03/2024 10:15:00"});
}

void readLastDocument(std::string_view text)
{
    const std::string whole = tapeText(tapeLinesOf(text));
    if (whole != text.substr(0, text.rfind('\n') + 1))
        __builtin_trap();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readState(text);
    readLastDocument(text);
    return 0;
}

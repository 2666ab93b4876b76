// The virtual HKA printer's state file ("hka/hka-state.txt"): read, written back and read
// again to the same state, and answered from as the printer answers S1 and S2.
#include "HkaStatusAnswers.h"
#include "VirtualHkaSettings.h"
#include "VirtualHkaState.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

using namespace fiscal::hka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VirtualHkaState state;
    try {
        state = parseState(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const std::runtime_error&) {
        return 0;  // a damaged file stops the printer: nothing is numbered from it
    }
    if (!(parseState(stateText(state), "written back") == state))
        __builtin_trap();
    statusAnswerS1(state, PrinterIdentity{"VIRTUAL000001", "8-123-456", "77"}, PrinterTime{});
    statusAnswerS2(state, fiscal::VirtualHkaSettings{}.taxRates);
    return 0;
}

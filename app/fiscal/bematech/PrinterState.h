#pragma once

// What the virtual printer keeps across objects and restarts: its counters and the
// totals of the day (since the last Z report).

#include <map>
#include <string>
#include <string_view>

namespace fiscal::bematech {

struct SalesTotals {
    int documents = 0;
    long long totalCents = 0;
    std::map<std::string, long long> baseCents;  // by aliquota
    std::map<std::string, long long> taxCents;   // by aliquota

    bool operator==(const SalesTotals&) const = default;
};

struct PrinterState {
    int lastInvoice = 0;
    int lastCreditNote = 0;
    int lastZReport = 0;
    int cancelledToday = 0;
    long long grandTotalCents = 0;  // all invoices ever, never reset
    SalesTotals invoicesToday;
    SalesTotals creditNotesToday;
    // The tape's length in bytes when this state was saved; anything past it was printed by a
    // call the state never took in. -1: not recorded (a state file from before it was kept).
    long long tapeBytes = -1;

    bool operator==(const PrinterState&) const = default;
};

// "key=value" lines.
std::string serializeState(const PrinterState& state);

// Throws std::runtime_error naming the faulty line (not a number, a counter outside 0 to
// 999999, an amount wider than 17 digits); unknown keys are ignored.
PrinterState parseState(std::string_view text);

}  // namespace fiscal::bematech

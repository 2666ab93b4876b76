#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calendar.h"
#include "fiscal_document.h"
#include "simulator_state.h"

// What the simulated printer "prints", as UTF-8 text for the journal.

inline constexpr const char* kJournalFileName = "spooler-journal.txt";

std::string formatMoney(std::int64_t cents);               // "-1234.50"
std::string formatQuantity(std::int64_t thousandths);      // "2.000"

// Without a number the document was started and then cancelled.
std::string renderDocument(const FiscalDocument& document, const std::string& registrationNumber,
                           std::optional<std::uint32_t> number, const PrinterClock& clock);

// X report: the series since the last Z. Z report: the same under its own number.
std::string renderReport(const SimulatorState& state, std::optional<std::uint32_t> zNumber,
                         const PrinterClock& clock);

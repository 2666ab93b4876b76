#pragma once

#include "HkaDocument.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fiscal::hka {

// What the printer's fiscal memory keeps. The sales total and the document counts are
// those since the last Z report; numbers and the Z and X report counters never go back.
struct VirtualHkaState {
    std::int64_t salesTotalCents = 0;  // invoices and debit notes, tax included
    std::int64_t lastInvoice = 0;
    std::int64_t invoiceCount = 0;
    std::int64_t lastCreditNote = 0;
    std::int64_t creditNoteCount = 0;
    std::int64_t lastDebitNote = 0;
    std::int64_t debitNoteCount = 0;
    std::int64_t lastNonFiscal = 0;
    std::int64_t nonFiscalCount = 0;
    std::int64_t zCounter = 0;
    std::int64_t reportCounter = 0;  // X reports
    std::optional<OpenDocument> document;
    // The tape's length when this state was saved; -1 when not known (an older state file).
    // Lines past it were printed by a command the printer never completed (the power went):
    // they are cut when the printer starts again, so tape and memory always agree.
    std::int64_t journalBytes = -1;

    bool operator==(const VirtualHkaState&) const = default;
};

// A missing file is a new printer. A file that cannot be read throws: starting the
// numbering again from zero would repeat fiscal numbers. So does a value that is negative or
// wider than 17 digits (the widest number the printer answers).
VirtualHkaState loadState(const std::filesystem::path& file);
// The same from the file's text ("name=value" lines); the error names `origin`.
VirtualHkaState parseState(std::string_view text, const std::string& origin);
// The text saveState writes.
std::string stateText(const VirtualHkaState& state);

// Replaces the file atomically; throws std::system_error on failure. `durable` waits for
// the disk: needed when a number or counter moved, not for a line added to an open document.
void saveState(const std::filesystem::path& file, const VirtualHkaState& state, bool durable = true);
// True when the numbers or counters differ (the fiscal memory proper; not the tape's length).
bool countersDiffer(const VirtualHkaState& a, const VirtualHkaState& b);

}  // namespace fiscal::hka

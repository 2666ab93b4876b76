/*
 * Turns a PrinterState into "key=value" text and back. serializeState writes the format line, the
 * counters and the grand total. It then writes both day totals under "invoicesToday." and
 * "creditNotesToday.", with per-aliquota "base." and "tax." keys, and the tape length when
 * recorded. parseState splits the lines and range-checks each number by its key through isCounter.
 * It then hands the number to assign, which routes it to its field.
 */
#include "PrinterState.h"

#include <charconv>
#include <stdexcept>
#include <sstream>

namespace fiscal::bematech {

namespace {

constexpr std::string_view kFormatLine = "format=1";
// The counters have 6 digits. An amount wider than 17 digits is not one this printer kept,
// and its sums would overflow.
constexpr long long kLargestCounter = 999999;
constexpr long long kLargestAmount = 99'999'999'999'999'999;

void writeTotals(std::ostringstream& out, const std::string& prefix, const SalesTotals& totals) {
    out << prefix << ".documents=" << totals.documents << '\n';
    out << prefix << ".total=" << totals.totalCents << '\n';
    // Maps iterate in key order, so equal totals always serialize to the same text.
    for (const auto& [aliquota, cents] : totals.baseCents) out << prefix << ".base." << aliquota << '=' << cents << '\n';
    for (const auto& [aliquota, cents] : totals.taxCents) out << prefix << ".tax." << aliquota << '=' << cents << '\n';
}

long long parseNumber(std::string_view text, std::string_view line, long long lowest, long long highest) {
    long long value = 0;
    // from_chars takes an optional leading minus but no plus sign or spaces, and the whole value
    // text must be consumed: "12x" and "" both fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("bad number in printer state line: " + std::string(line));
    if (value < lowest || value > highest)
        throw std::runtime_error("number out of range in printer state line: " + std::string(line));
    return value;
}

// Counters and document counts are never negative; amounts are within the widest printed number.
bool isCounter(std::string_view key) {
    return key == "lastInvoice" || key == "lastCreditNote" || key == "lastZReport" || key == "cancelledToday" ||
           key.ends_with(".documents");
}

void assignTotals(SalesTotals& totals, std::string_view field, long long value) {
    if (field == "documents") {
        // The cast cannot truncate, because parseState limits document counts to 0 to 999999.
        totals.documents = static_cast<int>(value);
    } else if (field == "total") {
        totals.totalCents = value;
    } else if (field.starts_with("base.")) {
        // substr(5) drops "base.", leaving the aliquota. A field matching none of the four forms
        // is ignored.
        totals.baseCents[std::string(field.substr(5))] = value;
    } else if (field.starts_with("tax.")) {
        totals.taxCents[std::string(field.substr(4))] = value;
    }
}

void assign(PrinterState& state, std::string_view key, long long value) {
    // Pointers into state let the four counters share one assignment; the map is rebuilt on each
    // call.
    const std::map<std::string_view, int*> counters{{"lastInvoice", &state.lastInvoice},
                                                    {"lastCreditNote", &state.lastCreditNote},
                                                    {"lastZReport", &state.lastZReport},
                                                    {"cancelledToday", &state.cancelledToday}};
    if (auto counter = counters.find(key); counter != counters.end()) {
        *counter->second = static_cast<int>(value);
    } else if (key == "grandTotal") {
        state.grandTotalCents = value;
    } else if (key == "tapeBytes") {
        state.tapeBytes = value;
    } else if (key.starts_with("invoicesToday.")) {
        // 14 and 17 are the lengths of "invoicesToday." and "creditNotesToday.", so the field
        // passed on is, for example, "base.A" or "total".
        assignTotals(state.invoicesToday, key.substr(14), value);
    } else if (key.starts_with("creditNotesToday.")) {
        assignTotals(state.creditNotesToday, key.substr(17), value);
    }
}

}  // namespace

std::string serializeState(const PrinterState& state) {
    std::ostringstream out;
    out << kFormatLine << '\n';
    out << "lastInvoice=" << state.lastInvoice << '\n';
    out << "lastCreditNote=" << state.lastCreditNote << '\n';
    out << "lastZReport=" << state.lastZReport << '\n';
    out << "cancelledToday=" << state.cancelledToday << '\n';
    out << "grandTotal=" << state.grandTotalCents << '\n';
    writeTotals(out, "invoicesToday", state.invoicesToday);
    writeTotals(out, "creditNotesToday", state.creditNotesToday);
    // The default -1 is written as no line at all, and parseState then leaves the field at -1.
    if (state.tapeBytes >= 0) out << "tapeBytes=" << state.tapeBytes << '\n';
    return out.str();
}

PrinterState parseState(std::string_view text) {
    PrinterState state;
    bool formatSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank lines are skipped. The format line may stand anywhere, though serializeState
        // writes it first.
        if (line.empty()) continue;
        if (line == kFormatLine) {
            formatSeen = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        // The key is everything before the first "="; a line without one is rejected.
        if (equals == std::string_view::npos)
            throw std::runtime_error("bad printer state line: " + std::string(line));
        const std::string_view key = line.substr(0, equals);
        // Counters, document counts and tapeBytes cannot be negative. A key that assign does not
        // know is still range-checked as an amount before it is ignored.
        const long long lowest = isCounter(key) || key == "tapeBytes" ? 0 : -kLargestAmount;
        const long long highest = isCounter(key) ? kLargestCounter : kLargestAmount;
        const long long value = parseNumber(line.substr(equals + 1), line, lowest, highest);
        // A repeated key overwrites the earlier value.
        assign(state, key, value);
    }
    if (!formatSeen) throw std::runtime_error("printer state without \"" + std::string(kFormatLine) + "\" line");
    return state;
}

}  // namespace fiscal::bematech

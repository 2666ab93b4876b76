/*
 * Reads and writes the state file as "name=value" lines. A single table built by fields() gives
 * each counter and each open-document field a name, a getter and a range-checking setter.
 * parseState looks each line up in it, and stateText writes it out in table order, so one entry
 * defines both directions. journalBytes stays outside the table, because -1 means unknown and is
 * then not written. countersDiffer compares only the fiscal counters.
 */
#include "VirtualHkaState.h"

#include "AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fiscal::hka {
namespace {

// Fields with ofDocument set are written only while a document is open. Reading any one of them
// creates the document, so one document line loads an open document whose other fields keep their
// defaults.
struct Field {
    std::string name;
    bool ofDocument;
    std::function<std::int64_t(const VirtualHkaState&)> get;
    std::function<bool(VirtualHkaState&, std::int64_t)> set;  // false: value out of range
};

// The value is stored before the range check. A negative value is stored too, but parseState then
// throws, so such a state is never returned.
Field counter(const char* name, std::int64_t VirtualHkaState::*member)
{
    return {name, false, [member](const VirtualHkaState& s) { return s.*member; },
            [member](VirtualHkaState& s, std::int64_t v) {
                s.*member = v;
                return v >= 0;
            }};
}

// Emplaces a default OpenDocument on the first document field read.
OpenDocument& documentOf(VirtualHkaState& state)
{
    if (!state.document)
        state.document.emplace();
    return *state.document;
}

template <class Get, class Set>
Field documentField(std::string name, Get get, Set set)
{
    // The getter dereferences s.document unchecked; stateText calls it only when a document
    // exists.
    return {std::move(name), true, [get](const VirtualHkaState& s) { return static_cast<std::int64_t>(get(*s.document)); },
            [set](VirtualHkaState& s, std::int64_t v) { return set(documentOf(s), v); }};
}

// The table is rebuilt on each call, and its order is the file's line order. The names are the
// file format itself: renaming one makes existing files unreadable.
std::vector<Field> fields()
{
    std::vector<Field> all = {
        counter("salesTotalCents", &VirtualHkaState::salesTotalCents),
        counter("lastInvoice", &VirtualHkaState::lastInvoice),
        counter("invoiceCount", &VirtualHkaState::invoiceCount),
        counter("lastCreditNote", &VirtualHkaState::lastCreditNote),
        counter("creditNoteCount", &VirtualHkaState::creditNoteCount),
        counter("lastDebitNote", &VirtualHkaState::lastDebitNote),
        counter("debitNoteCount", &VirtualHkaState::debitNoteCount),
        counter("lastNonFiscal", &VirtualHkaState::lastNonFiscal),
        counter("nonFiscalCount", &VirtualHkaState::nonFiscalCount),
        counter("zCounter", &VirtualHkaState::zCounter),
        counter("reportCounter", &VirtualHkaState::reportCounter),
        documentField("document.kind", [](const OpenDocument& d) { return static_cast<int>(d.kind); },
                      [](OpenDocument& d, std::int64_t v) {
                          // An out-of-range value such as 0 or 4 is cast into the enum, but the
                          // false result makes parseState throw.
                          d.kind = static_cast<DocumentKind>(v);
                          return v >= 1 && v <= 3;
                      }),
        documentField("document.phase", [](const OpenDocument& d) { return static_cast<int>(d.phase); },
                      [](OpenDocument& d, std::int64_t v) {
                          d.phase = static_cast<DocumentPhase>(v);
                          return v >= 1 && v <= 3;
                      }),
        documentField("document.lastItemCents", [](const OpenDocument& d) { return d.lastItemCents; },
                      [](OpenDocument& d, std::int64_t v) { return (d.lastItemCents = v) >= 0; }),
        documentField("document.lastItemRate", [](const OpenDocument& d) { return d.lastItemRate; },
                      [](OpenDocument& d, std::int64_t v) {
                          d.lastItemRate = static_cast<int>(v);
                          return v >= 0 && v <= 3;
                      }),
        documentField("document.lastItemDiscountable", [](const OpenDocument& d) { return d.lastItemDiscountable; },
                      [](OpenDocument& d, std::int64_t v) {
                          // Any value other than 1 stores false, but only 0 and 1 are accepted.
                          d.lastItemDiscountable = v == 1;
                          return v == 0 || v == 1;
                      }),
        documentField("document.paidCents", [](const OpenDocument& d) { return d.paidCents; },
                      [](OpenDocument& d, std::int64_t v) { return (d.paidCents = v) >= 0; }),
        documentField("document.payments", [](const OpenDocument& d) { return d.payments; },
                      [](OpenDocument& d, std::int64_t v) { return (d.payments = v) >= 0; }),
    };
    // One entry per tax-rate prefix index, document.base0 to document.base3, matching the four
    // taxRates.
    for (std::size_t rate = 0; rate < 4; ++rate) {
        all.push_back(documentField("document.base" + std::to_string(rate),
                                    [rate](const OpenDocument& d) { return d.taxableBase[rate]; },
                                    [rate](OpenDocument& d, std::int64_t v) { return (d.taxableBase[rate] = v) >= 0; }));
    }
    return all;
}

// The widest number the printer answers (the sales total of S1) has 17 digits. A wider value
// is not one this printer kept, and its sums would overflow.
constexpr std::int64_t kLargestValue = 99'999'999'999'999'999;

// Kept out of the table: it is not a fiscal counter, and a missing line means -1.
constexpr std::string_view kJournalBytes = "journalBytes";

[[noreturn]] void unreadable(const std::string& origin, std::string_view line)
{
    throw std::runtime_error("Archivo de estado de la impresora virtual danado: " + origin + " (linea \""
                             + std::string(line) + "\")");
}

}  // namespace

// A missing file gives a default state, while a file that exists but cannot be opened throws. The
// file is read as binary, so a CRLF line keeps its "\r": "lastInvoice=5\r" fails in from_chars and
// the file is refused.
VirtualHkaState loadState(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (std::filesystem::exists(file))
            throw std::runtime_error("No se pudo leer el estado de la impresora virtual: " + file.string());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseState(text.str(), file.string());
}

VirtualHkaState parseState(std::string_view text, const std::string& origin)
{
    VirtualHkaState state;
    const auto all = fields();
    // Lines may come in any order. A last line without a newline is still read, blank lines are
    // skipped, a repeated name keeps its last value, and absent names keep their defaults.
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty())
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            unreadable(origin, line);
        const auto value = line.substr(equals + 1);
        std::int64_t number = 0;
        // The whole value must be consumed: "12 " or "+12" fails, while "-12" parses and is then
        // refused by kLargestValue's companion checks in the setters.
        const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || at != value.data() + value.size() || number > kLargestValue)
            unreadable(origin, line);
        // The name ends at the first '=', so "a=b=1" has the value "b=1", which fails to parse.
        const auto name = line.substr(0, equals);
        if (name == kJournalBytes) {
            if (number < 0)  // a tape has no negative length; only a missing line means "not known"
                unreadable(origin, line);
            state.journalBytes = number;
            continue;
        }
        const auto field = std::find_if(all.begin(), all.end(), [&](const Field& f) { return f.name == name; });
        // An unknown name throws rather than being ignored.
        if (field == all.end() || !field->set(state, number))
            unreadable(origin, line);
    }
    return state;
}

bool countersDiffer(const VirtualHkaState& a, const VirtualHkaState& b)
{
    // Copies b's document and tape length onto a copy of a, so the defaulted == compares only the
    // eleven counters.
    VirtualHkaState withoutDocument = a;
    withoutDocument.document = b.document;
    withoutDocument.journalBytes = b.journalBytes;
    return !(withoutDocument == b);
}

std::string stateText(const VirtualHkaState& state)
{
    std::ostringstream out;
    for (const auto& field : fields()) {
        // Document fields appear only while a document is open, so parseState of this text reads
        // back the same state.
        if (!field.ofDocument || state.document)
            out << field.name << '=' << field.get(state) << '\n';
    }
    // -1 is written as no line at all, which parseState reads back as -1.
    if (state.journalBytes >= 0)
        out << kJournalBytes << '=' << state.journalBytes << '\n';
    return out.str();
}

void saveState(const std::filesystem::path& file, const VirtualHkaState& state, bool durable)
{
    writeFileAtomically(file, stateText(state), durable);
}

}  // namespace fiscal::hka

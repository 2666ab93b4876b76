// The simulated printer's X and Z reports and its counters reading.
#include "sim_p2_fiscal.h"

namespace istmora_sim::p2 {
namespace {

bool documentOpen(const FiscalMemory& m) { return m.document.kind != Document::Kind::None; }

AnswerFrames reportX(const HostCommand&, PrinterState& printer) {
    const FiscalMemory m = fiscalMemory();
    return {fiscalAnswer(printer, !documentOpen(m), documentStateRecord(m.document, m), 11)};
}

// A Z report closes the fiscal day: it answers with the day's counters and
// starts the next day's from zero.
AnswerFrames reportZ(const HostCommand&, PrinterState& printer) {
    bool accepted = false;
    Bytes record;
    changeFiscalMemory([&](FiscalMemory& m) {
        if (documentOpen(m)) return;
        accepted = true;
        Counters& c = m.counters;
        ++c.zNumber;
        c.lastZTime = m.clock;
        record = countersRecord(c);
        c = Counters{.lastZTime = c.lastZTime, .zNumber = c.zNumber, .lastInvoice = c.lastInvoice};
    });
    return {fiscalAnswer(printer, accepted, record)};
}

// The counters, four unused bytes, then the document state.
AnswerFrames readCounters(const HostCommand&, PrinterState& printer) {
    const FiscalMemory m = fiscalMemory();
    Bytes record = countersRecord(m.counters);
    record.resize(record.size() + 4, 0);
    const Bytes state = documentStateRecord(m.document, m);
    record.insert(record.end(), state.begin(), state.end());
    return {fiscalAnswer(printer, true, record)};
}

const CommandHandlerRegistration kRegistrations[] = {
    {41, reportX},
    {40, reportZ},
    {8, readCounters},
};

}  // namespace
}  // namespace istmora_sim::p2

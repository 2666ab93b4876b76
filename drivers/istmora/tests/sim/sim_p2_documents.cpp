// The simulated printer's fiscal and non-fiscal documents: every command
// checks that it comes in the document's order and moves the document on.
#include "sim_p2_fiscal.h"

namespace istmora_sim::p2 {
namespace {

using Kind = Document::Kind;

// A document command: `step` changes the memory and says whether the
// printer accepts; the answer carries the document state record when asked.
CommandHandler documentCommand(std::function<bool(const Bytes&, FiscalMemory&)> step, bool withRecord = true) {
    // The step runs inside changeFiscalMemory, so checking the document's state and changing it
    // happen under the same lock. The answer is built afterwards from the accepted flag and the
    // record.
    return [step = std::move(step), withRecord](const HostCommand& command, PrinterState& printer) {
        bool accepted = false;
        Bytes record;
        changeFiscalMemory([&](FiscalMemory& m) {
            const Document before = m.document;
            accepted = step(command.payload, m);
            // A step that closes the document resets m.document, so the record is taken from
            // lastClosed instead. That way the host still sees the totals of the document that has
            // just been closed.
            const bool closed = before.kind != Kind::None && m.document.kind == Kind::None;
            record = documentStateRecord(closed ? m.lastClosed : m.document, m);
        });
        // At 11, fiscalAnswer puts two zero bytes before the record. An empty record gives just
        // those two zero bytes after the status.
        return AnswerFrames{fiscalAnswer(printer, accepted, withRecord ? record : Bytes{}, 11)};
    };
}

// Reads a four-byte high-first whole part followed by one byte of hundredths. For example, bytes
// 00 00 00 03 and then 25 give 325, that is 3.25.
std::int64_t hundredthsAt(const Bytes& p, std::size_t at) {
    return std::int64_t{payloadNumber(p, at)} * 100 + p[at + 4];
}

bool openFiscal(const Bytes& p, FiscalMemory& m) {
    if (m.document.kind != Kind::None) return false;
    Document& d = m.document = Document{};
    d.kind = Kind::Fiscal;
    d.type = p[0];
    d.customer = payloadText(p, 1, 101);
    d.customerId = payloadText(p, 102, 21);
    d.checkDigits = payloadText(p, 131, 14);
    d.number = m.nextInvoice;
    d.openedAt = m.clock;
    return true;
}

// Items and discounts are taken only while the fiscal document has no payment yet. The first
// accepted payment closes both.
bool takesItems(const Document& d) { return d.kind == Kind::Fiscal && d.payments == 0; }

bool addItem(const Bytes& p, FiscalMemory& m) {
    Document& d = m.document;
    if (!takesItems(d) || p.size() < 29) return false;
    // The item fields sit at fixed distances from the end of the payload, so whatever comes before
    // them can be of any length. The smallest accepted payload, 29 bytes, gives r = 1.
    const std::size_t r = p.size() - 28;  // line width + 1
    const std::int64_t quantity = hundredthsAt(p, r + 16);
    const std::int64_t price = hundredthsAt(p, r + 21);
    // Rounds half up. A quantity of 150 (1.50) at a price of 1999 (19.99) gives (299850 + 50) /
    // 100 = 2999, that is 29.99.
    const std::int64_t amount = (quantity * price + 50) / 100;
    // Any class of 4 or more is counted at rate 0, so the arrays below are never indexed past 3.
    const int rate = p[r + 26] < 4 ? p[r + 26] : 0;
    d.gross += amount;
    d.taxBase[rate] += amount;
    // Tax is rounded per item, not per document. An amount of 2999 at class 3 adds (2999 × 15 +
    // 50) / 100 = 450.
    d.tax[rate] += (amount * kTaxRates[rate] + 50) / 100;
    ++d.items;
    return true;
}

bool describeItem(const Bytes&, FiscalMemory& m) {
    if (m.document.kind != Kind::Fiscal || m.document.items == 0) return false;
    ++m.document.lines;
    return true;
}

bool subtotal(const Bytes&, FiscalMemory& m) { return m.document.kind == Kind::Fiscal; }

bool discount(const Bytes& p, FiscalMemory& m) {
    Document& d = m.document;
    const std::int64_t amount = hundredthsAt(p, 0);
    if (!takesItems(d) || amount > d.gross) return false;
    d.discount += amount;
    return true;
}

bool pay(const Bytes& p, FiscalMemory& m) {
    Document& d = m.document;
    // A payment is refused once the amount paid reaches the total. The amount is read from the
    // last five bytes, so the payload's length sets where it is.
    if (d.kind != Kind::Fiscal || d.items == 0 || d.paid >= d.total() || p.size() < 8 || p[0] >= kPaymentKinds)
        return false;
    const std::int64_t amount = hundredthsAt(p, p.size() - 5);
    d.paid += amount;
    d.paidBy[p[0]] += amount;
    ++d.payments;
    return true;
}

bool closeFiscal(const Bytes&, FiscalMemory& m) {
    Document& d = m.document;
    // Closing needs at least one item and full payment.
    if (d.kind != Kind::Fiscal || d.items == 0 || d.paid < d.total()) return false;
    Counters& c = m.counters;
    // A firstInvoice of 0 means no invoice has closed since the counters were last cleared, as a Z
    // report clears it.
    if (c.firstInvoice == 0) c.firstInvoice = d.number;
    c.lastInvoice = d.number;
    c.sales += d.total();
    c.discounts += d.discount;
    for (int k = 0; k < 4; ++k) {
        c.taxBase[k] += d.taxBase[k];
        c.tax[k] += d.tax[k];
    }
    // For example, with 20.00 paid against a total of 18.50, the cash entry drops by 150.
    d.paidBy[0] -= d.paid - d.total();  // change is given in cash
    for (int k = 0; k < kPaymentKinds; ++k) {
        c.paymentTotals[k] += d.paidBy[k];
        // The count for a payment kind goes up by one per document that used it, whatever the
        // number of payments in that kind.
        c.paymentCounts[k] += d.paidBy[k] != 0;
    }
    ++m.nextInvoice;
    m.lastClosed = d;
    // The copy is stored with kind None so that its state record reports no open document.
    m.lastClosed.kind = Kind::None;
    d = Document{};
    return true;
}

bool abortFiscal(const Bytes&, FiscalMemory& m) {
    if (m.document.kind != Kind::Fiscal) return false;
    ++m.counters.annulled;
    // After an abort, lastClosed is blank, so no previous document's totals remain there.
    m.lastClosed = Document{};
    m.document = Document{};
    return true;
}

bool openNonFiscal(const Bytes&, FiscalMemory& m) {
    if (m.document.kind != Kind::None) return false;
    m.document = Document{};
    m.document.kind = Kind::NonFiscal;
    m.document.openedAt = m.clock;
    return true;
}

bool printNonFiscalLine(const Bytes&, FiscalMemory& m) {
    if (m.document.kind != Kind::NonFiscal) return false;
    ++m.document.lines;
    return true;
}

bool closeNonFiscal(const Bytes&, FiscalMemory& m) {
    if (m.document.kind != Kind::NonFiscal) return false;
    ++m.counters.nonFiscal;
    m.lastClosed = Document{};
    m.document = Document{};
    return true;
}

// Each command code maps to its step. Code 42 is always accepted and changes nothing.
const CommandHandlerRegistration kRegistrations[] = {
    {37, documentCommand(openFiscal)},
    {32, documentCommand(addItem)},
    {33, documentCommand(describeItem, false)},
    {34, documentCommand(subtotal)},
    {36, documentCommand(discount)},
    {35, documentCommand(pay)},
    {39, documentCommand(closeFiscal)},
    {38, documentCommand(abortFiscal)},
    {42, documentCommand([](const Bytes&, FiscalMemory&) { return true; }, false)},
    {48, documentCommand(openNonFiscal)},
    {49, documentCommand(printNonFiscalLine, false)},
    {50, documentCommand(closeNonFiscal, false)},
};

}  // namespace
}  // namespace istmora_sim::p2

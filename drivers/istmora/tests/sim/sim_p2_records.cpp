// The simulated printer's answer records, written field by field at the
// positions the printer uses.
#include <algorithm>
#include <mutex>
#include <numeric>

#include "sim_p2_fiscal.h"

namespace istmora_sim::p2 {
namespace {

// A function-local static, so the mutex exists before its first use from any handler.
std::mutex& memoryMutex() {
    static std::mutex m;
    return m;
}

// This is the single fiscal memory. The functions below reach it only while holding memoryMutex.
FiscalMemory& memory() {
    static FiscalMemory m;
    return m;
}

// Writes the value high byte first. With bytes = 2, only the low 16 bits are written.
void putBe(Bytes& b, std::size_t at, std::uint32_t v, int bytes = 4) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
}

// An amount takes five bytes. For example, 12345 is written as the four-byte whole part 123
// followed by one byte holding 45.
void putAmount(Bytes& b, std::size_t at, std::int64_t hundredths) {
    putBe(b, at, static_cast<std::uint32_t>(hundredths / 100));
    b[at + 4] = static_cast<std::uint8_t>(hundredths % 100);
}

void putText(Bytes& b, std::size_t at, const std::string& text, std::size_t room) {
    // Copies at most room − 1 bytes, so the zeroed record always keeps a terminating zero inside
    // the field.
    std::copy_n(text.begin(), std::min(text.size(), room - 1), b.begin() + at);
}

}  // namespace

// For example, a gross of 100.00, a discount of 5.00 and tax of 7.00 give 102.00.
std::int64_t Document::total() const {
    return gross - discount + std::accumulate(tax.begin(), tax.end(), std::int64_t{0});
}

void resetFiscalMemory() {
    std::lock_guard lock(memoryMutex());
    memory() = FiscalMemory{};
}

FiscalMemory fiscalMemory() {
    std::lock_guard lock(memoryMutex());
    // Returns a copy taken under the lock, so later changes do not show in it.
    return memory();
}

void changeFiscalMemory(const std::function<void(FiscalMemory&)>& change) {
    std::lock_guard lock(memoryMutex());
    change(memory());
}

// Flag byte: 0 no document, 1 fiscal document open, 2 non-fiscal open,
// 3 fiscal document paid in full and waiting to be closed.
Bytes documentStateRecord(const Document& d, const FiscalMemory& m) {
    Bytes r(339, 0);
    r[0] = d.type;
    putText(r, 1, d.customer, 101);
    putText(r, 102, d.customerId, 21);
    putBe(r, 123, d.number);
    putBe(r, 127, d.openedAt);
    putText(r, 131, d.checkDigits, 14);
    putBe(r, 145, m.counters.lastZTime);
    putBe(r, 149, static_cast<std::uint32_t>(d.items));
    putBe(r, 155, m.counters.lastInvoice);
    putBe(r, 159, m.clock);
    putBe(r, 163, static_cast<std::uint32_t>(d.payments));
    const bool paid = d.kind == Document::Kind::Fiscal && d.paid >= d.total() && d.items > 0;
    // A fiscal document with items that is fully paid reports 3. One that is not yet fully paid
    // reports 1.
    r[167] = d.kind == Document::Kind::None ? 0 : d.kind == Document::Kind::NonFiscal ? 2 : paid ? 3 : 1;
    putAmount(r, 168, d.gross);
    putAmount(r, 173, d.discount);
    // The tax is derived back from the total, so it equals the sum of the per-rate taxes.
    putAmount(r, 178, d.total() - d.gross + d.discount);  // tax
    putAmount(r, 183, d.total());
    for (int k = 0; k < 4; ++k) putAmount(r, 189 + 5 * k, d.taxBase[k]);
    putAmount(r, 209, d.paid);
    // The change due is never negative. An underpaid document reports 0.
    putAmount(r, 214, std::max<std::int64_t>(d.paid - d.total(), 0));  // change due
    for (int k = 0; k < 9; ++k) putAmount(r, 238 + 9 * k, d.paidBy[k]);
    putBe(r, 315, static_cast<std::uint32_t>(d.lines));
    return r;
}

Bytes fiscalAnswer(const PrinterState& printer, bool accepted, const Bytes& record, std::size_t at) {
    PrinterState answering = printer;
    // A refusal raises the result byte to at least 2. A result byte the test has set stays when it
    // is higher.
    answering.resultByte = std::max<std::uint8_t>(printer.resultByte, accepted ? 0 : 2);
    // Pads with at − 9 zero bytes so that the record starts at answer byte `at`.
    Bytes placed(at - 9, 0);
    placed.insert(placed.end(), record.begin(), record.end());
    return standardAnswer(answering, placed);
}

std::string payloadText(const Bytes& payload, std::size_t at, std::size_t room) {
    std::string text;
    // Reading stops at a zero byte, at `room` bytes or at the end of the payload, whichever comes
    // first.
    for (std::size_t i = at; i < std::min(at + room, payload.size()) && payload[i]; ++i) text.push_back(payload[i]);
    return text;
}

std::uint32_t payloadNumber(const Bytes& payload, std::size_t at) {
    std::uint32_t v = 0;
    // Bytes past the end of the payload count as zero, so a short payload gives a smaller value
    // instead of reading out of range.
    for (std::size_t i = at; i < at + 4; ++i) v = (v << 8) | (i < payload.size() ? payload[i] : 0);
    return v;
}

Bytes countersRecord(const Counters& c) {
    Bytes r(282, 0);
    putBe(r, 0, c.lastZTime);
    putBe(r, 4, c.zNumber);
    putBe(r, 8, c.firstInvoice);
    putBe(r, 12, c.lastInvoice);
    // Only the annulled count uses two bytes in this record.
    putBe(r, 16, c.annulled, 2);
    putBe(r, 18, c.nonFiscal);
    putAmount(r, 22, c.discounts);
    putAmount(r, 27, c.sales);
    putAmount(r, 32, c.taxBase[0]);
    for (int k = 1; k < 4; ++k) {
        putAmount(r, 32 + 5 * k, c.tax[k]);
        putAmount(r, 210 + 5 * k, c.tax[k]);  // recomputed from the bases: the same here
    }
    for (int k = 0; k < kPaymentKinds; ++k) {
        putAmount(r, 125 + 9 * k, c.paymentTotals[k]);
        // Each payment kind has a nine-byte slot: a five-byte amount followed by a four-byte
        // count.
        putBe(r, 130 + 9 * k, c.paymentCounts[k]);
    }
    return r;
}

}  // namespace istmora_sim::p2

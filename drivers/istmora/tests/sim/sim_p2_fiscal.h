// The fiscal side of the simulated printer: the document in progress, the
// counters that closing documents and Z reports move, the clock, the
// initialisation data and the open file of the file store.
//
// Amounts are kept in hundredths. Meanings chosen for the simulation (the
// real printer's are its own): the first item class selects the tax rate
// (0 exempt, 1 7%, 2 10%, 3 15%), the first payment code the payment kind in
// the counters' order (0 cash, 1 debit card, 2 credit card, 3 cheque, ...).
//
// One fiscal memory per process, like the printer it stands for; each test
// starts it afresh with resetFiscalMemory().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/printer_simulator.h"

namespace istmora_sim::p2 {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kTaxRates[4] = {0, 7, 10, 15};
inline constexpr int kPaymentKinds = 10;

struct Document {
    enum class Kind { None, Fiscal, NonFiscal };
    Kind kind = Kind::None;
    std::uint8_t type = 0;
    std::string customer, customerId, checkDigits;
    std::uint32_t number = 0;      // fiscal number it will close with
    std::uint32_t openedAt = 0;
    int items = 0, lines = 0, payments = 0;
    std::int64_t gross = 0, discount = 0, paid = 0;
    std::array<std::int64_t, 4> taxBase{}, tax{};
    std::array<std::int64_t, kPaymentKinds> paidBy{};

    std::int64_t total() const;
};

struct Counters {
    std::uint32_t lastZTime = 0, zNumber = 0, firstInvoice = 0, lastInvoice = 0;
    std::uint16_t annulled = 0;
    std::uint32_t nonFiscal = 0;
    std::int64_t discounts = 0, sales = 0;
    std::array<std::int64_t, 4> taxBase{}, tax{};
    std::array<std::int64_t, kPaymentKinds> paymentTotals{};
    std::array<std::uint32_t, kPaymentKinds> paymentCounts{};
};

struct FiscalMemory {
    Document document;
    Counters counters;
    Document lastClosed;
    std::uint32_t nextInvoice = 1;
    std::uint32_t clock = 0;         // seconds from 2000-01-02 00:00:00
    Bytes initialisation = Bytes(194, 0);
    Bytes configuration = Bytes(25, 0);
    std::string openFile;            // 8+3 name being written, empty when none
};

void resetFiscalMemory();
FiscalMemory fiscalMemory();  // a copy, for the tests to look at
void changeFiscalMemory(const std::function<void(FiscalMemory&)>& change);

// Answer records as the printer sends them.
Bytes documentStateRecord(const Document& document, const FiscalMemory& memory);  // 339 bytes
Bytes countersRecord(const Counters& counters);                                   // 282 bytes

// One answer frame: result byte (2 when refused, or the test's own result
// byte when it set one), the status, then `record` from answer byte `at`.
Bytes fiscalAnswer(const PrinterState& printer, bool accepted, const Bytes& record = {}, std::size_t at = 9);

// Payload helpers: a zero-terminated text within `room` bytes, and a
// high-byte-first number.
std::string payloadText(const Bytes& payload, std::size_t at, std::size_t room);
std::uint32_t payloadNumber(const Bytes& payload, std::size_t at);

}  // namespace istmora_sim::p2

#pragma once

#include "HkaDocument.h"
#include "PrinterTime.h"
#include "VirtualHkaState.h"

#include <string>

namespace fiscal::hka {

struct PrinterIdentity {
    std::string serial;  // 13 characters
    std::string ruc;     // up to 20
    std::string dv;      // up to 2
};

// "S1": counters, numbers, identity and clock, 128 characters.
std::string statusAnswerS1(const VirtualHkaState& state, const PrinterIdentity& identity, const PrinterTime& now);

// "S2": the open document's base, tax, amount still to pay and payments, 69 characters.
std::string statusAnswerS2(const VirtualHkaState& state, const TaxRates& rates);

}  // namespace fiscal::hka

// A library test with the simulated printer on a pseudo-terminal, its fiscal
// memory fresh and the port opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "istmora.h"
#include "library_state.h"
#include "sim/printer_simulator.h"
#include "sim/sim_p2_fiscal.h"
#include "support/istmora_fixture.h"

namespace istmora_test {

inline constexpr std::uint64_t kFortyColumns = std::uint64_t{0x00004000} << 32;
inline constexpr std::uint64_t kTextMode = 0x01000000;
inline constexpr std::uint64_t kBlocking = 0x00100000;

class SimulatedPrinterTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        istmora_sim::p2::resetFiscalMemory();
        sim_.attachAsPort(7);
        ASSERT_EQ(WOpenPort("COM7"), 1);
        sim_.clearRecords();
    }

    // The status every answer carries; the pre-check takes line width and text mode from it.
    void setStatus(std::uint64_t status) {
        sim_.updatePrinter([status](istmora_sim::PrinterState& p) { p.status = status; });
    }

    // Payloads of the commands with `code` that reached the printer.
    std::vector<istmora_sim::Bytes> sent(std::uint8_t code) const {
        std::vector<istmora_sim::Bytes> payloads;
        for (const auto& c : sim_.commands())
            if (c.code == code) payloads.push_back(c.payload);
        return payloads;
    }

    static bool inputError() { return istmora::libraryState().linkDetail[istmora::kDetailInputError] == 1; }

    istmora_sim::PrinterSimulator sim_;
};

}  // namespace istmora_test

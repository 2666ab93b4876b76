// The port check that opens most operations, and the status pre-check.
#pragma once

#include <array>
#include <cstdint>

namespace istmora {

// Loads the configuration when needed and reopens a lost port. True when the
// port is open afterwards.
bool portCheck();

// Status transaction (command 6): fills the 32-byte block and returns the
// answer's result byte in `result`. False when the transaction failed.
bool statusTransaction(std::array<std::uint8_t, 32>& block, std::uint8_t& result);

// Refreshes line width and text mode from the printer status; true when a
// blocking bit is set. A failed status transaction never blocks.
bool statusPreCheckBlocks();

}  // namespace istmora

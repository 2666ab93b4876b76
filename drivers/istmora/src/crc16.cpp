/*
 * Computes the CRC-16 over bytes eight at a time, using eight lookup tables that are built at
 * compile time. Any leftover bytes use the one-table step. Both paths give the same register as
 * the bitwise definition.
 */
#include "crc16.h"

#include <array>

namespace istmora {
namespace {

// kTables[k][b]: the register after byte b followed by k zero bytes, so that
// eight bytes can be folded in at once (slicing by eight).
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables makeTables() {
    Tables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Each byte enters the top of the 16-bit register and is shifted out bit by bit. For
        // example, byte 1 starts as 0x0100 and ends as 0x1021.
        auto crc = static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        tables[0][byte] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (unsigned byte = 0; byte < 256; ++byte) {
            const std::uint16_t previous = tables[k - 1][byte];
            // This entry feeds one zero byte into the register left by table k-1. The step is (crc
            // << 8) ^ T0[crc >> 8] with a zero input byte.
            tables[k][byte] = static_cast<std::uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
        }
    return tables;
}

constexpr Tables kTables = makeTables();

}  // namespace

std::uint16_t crc16Update(std::uint16_t crc, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        // The two register bytes are mixed into the first two data bytes. Those two positions
        // still have 7 and 6 bytes after them, so they use tables 7 and 6.
        crc = static_cast<std::uint16_t>(
            kTables[7][p[0] ^ (crc >> 8)] ^ kTables[6][p[1] ^ (crc & 0xFF)] ^ kTables[5][p[2]] ^
            kTables[4][p[3]] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
    }
    // The 0..7 remaining bytes go through the ordinary table step. An empty span returns the
    // register unchanged.
    for (; left > 0; --left, ++p)
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ *p) & 0xFF]);
    return crc;
}

}  // namespace istmora

// CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection, no final XOR.
#pragma once

#include <cstdint>
#include <span>

namespace istmora {

std::uint16_t crc16Update(std::uint16_t crc, std::span<const std::uint8_t> bytes);

inline std::uint16_t crc16(std::span<const std::uint8_t> bytes) { return crc16Update(0, bytes); }

}  // namespace istmora

// Process-wide state of the exported interface: the configuration record,
// the last printer status, the link detail and the output mode.
#pragma once

#include <array>
#include <cstdint>

namespace istmora {

// The 16 bytes of the configuration file, in the host's byte order.
struct ConfigRecord {
    std::int32_t portNumber = 0;
    std::int32_t lineWidth = 0;  // 0: not loaded yet
    std::uint8_t scramblingCopy = 0;
    std::uint8_t initialisation[3] = {0, 0, 0};
    std::uint32_t check = 0;  // CRC-16 of bytes 0..11 in the low half
};
static_assert(sizeof(ConfigRecord) == 16);

// The printer prints 40 or 80 characters a line; no other width is real.
inline constexpr bool isLineWidth(std::int32_t width) { return width == 40 || width == 80; }

// Link detail bytes.
inline constexpr int kDetailFailure = 1;
inline constexpr int kDetailLinkCode = 2;
inline constexpr int kDetailInputError = 3;

struct LibraryState {
    ConfigRecord config;
    bool textMode = false;
    std::uint64_t printerStatus = 0;
    std::array<std::uint8_t, 8> linkDetail{};
    std::uint8_t lastCommand = 0;
};

LibraryState& libraryState();

// Bits of the printer status, by half.
namespace status_bit {
inline constexpr std::uint32_t kGeneral = 0x80000000;            // high
inline constexpr std::uint32_t kFiscalHardware = 0x28001000;     // high, any of them
inline constexpr std::uint32_t kPrintingHardware = 0x10000000;   // high
inline constexpr std::uint32_t kFiscalError = 0x01000000;        // high
inline constexpr std::uint32_t kForty = 0x00004000;              // high
inline constexpr std::uint32_t kTextMode = 0x01000000;           // low
inline constexpr std::uint32_t kBlocking = 0x00400000 | 0x00100000 | 0x00010000;  // low
}  // namespace status_bit

inline std::uint32_t highHalf(std::uint64_t status) { return static_cast<std::uint32_t>(status >> 32); }
inline std::uint32_t lowHalf(std::uint64_t status) { return static_cast<std::uint32_t>(status); }

}  // namespace istmora

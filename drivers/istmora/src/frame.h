// Wire format of one frame: AA, length (data + 7), flags, sequence, data,
// CRC-16 over length..data, 55. Integers high byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace istmora {

namespace flag {
inline constexpr std::uint8_t kData = 0x80;
inline constexpr std::uint8_t kControl = 0x40;
inline constexpr std::uint8_t kAck = 0x20;
inline constexpr std::uint8_t kReset = 0x08;
inline constexpr std::uint8_t kKeepAlive = 0x04;
inline constexpr std::uint8_t kNack = 0x02;
inline constexpr std::uint8_t kMasterData = 0x01;
}  // namespace flag

inline constexpr std::uint8_t kFrameStart = 0xAA;
inline constexpr std::uint8_t kFrameEnd = 0x55;
inline constexpr std::size_t kFrameOverhead = 7;      // counted in the length field
inline constexpr std::size_t kMaxFrameLength = 4096;  // largest length field accepted
inline constexpr std::size_t kMaxFrameData = kMaxFrameLength - kFrameOverhead;
inline constexpr std::size_t kMaxFrameBytes = kMaxFrameLength + 2;  // start and end bytes

inline constexpr std::uint8_t kCommandFlags = flag::kData | flag::kMasterData;            // 0x81
inline constexpr std::uint8_t kDataAckFlags = flag::kControl | flag::kAck;                // 0x60
inline constexpr std::uint8_t kKeepAliveReplyFlags = kDataAckFlags | flag::kKeepAlive;  // 0x64

// The unscrambled bytes of a frame; empty when the data do not fit a frame.
std::vector<std::uint8_t> buildFrame(std::uint8_t flags, std::uint16_t sequence,
                                     std::span<const std::uint8_t> data);

// XORs every byte with the mask (the host's scrambling byte).
void scramble(std::span<std::uint8_t> bytes, std::uint8_t mask);

inline std::uint16_t readBigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace istmora

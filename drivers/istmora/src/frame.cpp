/*
 * Builds the bytes of an outgoing frame and applies the XOR scrambling mask. For example, 3 data
 * bytes give a length field of 10 and a 12-byte frame. Scrambling covers every byte, including the
 * start and end bytes.
 */
#include "frame.h"

#include "crc16.h"

namespace istmora {

std::vector<std::uint8_t> buildFrame(std::uint8_t flags, std::uint16_t sequence,
                                     std::span<const std::uint8_t> data) {
    // At most 4089 data bytes fit. Anything larger returns an empty vector, which callers treat as
    // a build failure.
    if (data.size() > kMaxFrameData) return {};
    const auto length = static_cast<std::uint16_t>(data.size() + kFrameOverhead);
    std::vector<std::uint8_t> frame;
    frame.reserve(length + 2);
    frame.push_back(kFrameStart);
    frame.push_back(static_cast<std::uint8_t>(length >> 8));
    frame.push_back(static_cast<std::uint8_t>(length));
    frame.push_back(flags);
    frame.push_back(static_cast<std::uint8_t>(sequence >> 8));
    frame.push_back(static_cast<std::uint8_t>(sequence));
    frame.insert(frame.end(), data.begin(), data.end());
    // The CRC covers everything after the start byte and before the CRC: the length, flags,
    // sequence and data.
    const std::uint16_t check = crc16(std::span(frame).subspan(1));
    frame.push_back(static_cast<std::uint8_t>(check >> 8));
    frame.push_back(static_cast<std::uint8_t>(check));
    frame.push_back(kFrameEnd);
    return frame;
}

// Applying the same mask twice restores the bytes, and a mask of 0 leaves them unchanged.
void scramble(std::span<std::uint8_t> bytes, std::uint8_t mask) {
    for (auto& b : bytes) b ^= mask;
}

}  // namespace istmora

// Control bytes and buffer sizes of the Zelt frame link.
#pragma once

#include <cstddef>

namespace zeltlink {

inline constexpr unsigned char kStx = 0x02;  // start of frame
inline constexpr unsigned char kEtx = 0x03;  // end of frame
inline constexpr unsigned char kAck = 0x06;  // answer accepted
inline constexpr unsigned char kBel = 0x07;  // printer busy, keep waiting
inline constexpr unsigned char kNak = 0x15;  // answer refused
inline constexpr unsigned char kFs = 0x1C;   // field separator

// Bytes of fields one message may carry, and the size of the answer buffer.
inline constexpr std::size_t kFieldCapacity = 2048;
inline constexpr std::size_t kAnswerCapacity = 2048;

}  // namespace zeltlink

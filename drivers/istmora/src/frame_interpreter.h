// What a received frame means for the link: its result code, the control
// frame the host must answer with, and the data to store. Pure: the caller
// applies the outcome to the link state and the port.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace istmora {

struct LinkCounters {
    std::uint16_t transmitSequence = 1;     // host's number for its next command frame
    std::uint16_t lastReceivedSequence = 0; // printer's number of the last data or keep-alive frame
    std::uint8_t lastAckFlags = 0;          // flag byte of the host's previous acknowledgement
};

struct ControlReply {
    std::uint8_t flags;
    std::uint16_t sequence;
};

struct Interpretation {
    int code;
    std::optional<ControlReply> reply;
    std::span<const std::uint8_t> newData;          // set for a new data frame (code 7) only
    std::optional<std::uint16_t> lastReceivedSequence;  // new value, when it changes
};

// `frame` holds the bytes from the start byte on, as the receiver stored them.
Interpretation interpretFrame(std::span<const std::uint8_t> frame, const LinkCounters& counters);

}  // namespace istmora

// The byte-by-byte receiver: follows one frame from its start byte to its end
// byte. Pure state machine; the caller reads the port and keeps the clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame.h"

namespace istmora {

class FrameReceiver {
public:
    enum class Step {
        Ignored,    // waiting for a start byte, this was not one
        Started,    // a start byte began a frame: restart the frame clock
        Accepted,   // byte stored, frame not complete
        Abandoned,  // impossible length or wrong end byte: waiting for a new start byte
        Complete,   // end byte 0x55 received: frame() holds the frame
    };

    Step feed(std::uint8_t byte);
    void reset();

    // Bytes of the frame from its start byte on; valid after Complete.
    std::span<const std::uint8_t> frame() const { return {buffer_.data(), stored_}; }

private:
    // In wire order: the plain fields advance to the next one.
    enum class State { Start, LengthHigh, LengthLow, Flags, SequenceHigh, SequenceLow, Data, CheckHigh, CheckLow, End };

    void store(std::uint8_t byte) { buffer_[stored_++] = byte; }

    State state_ = State::Start;
    std::size_t stored_ = 0;
    std::size_t dataLeft_ = 0;
    std::array<std::uint8_t, kMaxFrameBytes> buffer_{};
};

}  // namespace istmora

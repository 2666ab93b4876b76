/*
 * Advances one state per byte through header, data, check and end fields, storing each byte, and
 * rejects a frame with an out-of-range length or a wrong end byte.
 */
#include "receiver.h"

namespace istmora {

void FrameReceiver::reset() {
    state_ = State::Start;
    stored_ = 0;
    dataLeft_ = 0;
}

FrameReceiver::Step FrameReceiver::feed(std::uint8_t byte) {
    switch (state_) {
    case State::Start:
        if (byte != kFrameStart) return Step::Ignored;
        // The buffer is only cleared by the next start byte, so frame() stays readable after
        // Complete until then.
        reset();
        store(byte);
        state_ = State::LengthHigh;
        return Step::Started;
    case State::LengthLow: {
        store(byte);
        const std::size_t length = readBigEndian16(&buffer_[1]);
        if (length > kMaxFrameLength || length < kFrameOverhead) {
            reset();
            return Step::Abandoned;
        }
        dataLeft_ = length - kFrameOverhead;
        state_ = State::Flags;
        return Step::Accepted;
    }
    case State::SequenceLow:
        store(byte);
        // A frame with no data goes straight to its check bytes.
        state_ = dataLeft_ > 0 ? State::Data : State::CheckHigh;
        return Step::Accepted;
    case State::Data:
        store(byte);
        if (--dataLeft_ == 0) state_ = State::CheckHigh;
        return Step::Accepted;
    case State::End:
        if (byte != kFrameEnd) {
            reset();
            return Step::Abandoned;
        }
        store(byte);
        state_ = State::Start;
        return Step::Complete;
    default:  // the other header and check bytes: store and go on to the next field
        store(byte);
        // Relies on State listing the fields in wire order.
        state_ = static_cast<State>(static_cast<int>(state_) + 1);
        return Step::Accepted;
    }
}

}  // namespace istmora

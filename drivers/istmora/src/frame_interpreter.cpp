/*
 * Decides what a received frame means, without touching the port or any state. It checks the
 * structure first: the start byte, the length field, the end byte and the CRC. Then it picks
 * control, data or master-data handling from the flag bits. A bad CRC produces a NACK reply. Data
 * frames are acknowledged, and a new sequence number is reported so the caller can store the data
 * and update its counters.
 */
#include "frame_interpreter.h"

#include "crc16.h"
#include "frame.h"
#include "link.h"

namespace istmora {
namespace {

// The start byte, the two length bytes, the flag byte and the two sequence bytes come before the
// data.
constexpr std::size_t kHeaderBytes = 6;  // start, length, flags, sequence

Interpretation interpretControl(std::uint8_t flags, std::uint16_t sequence, const LinkCounters& counters) {
    Interpretation result{kLinkBadFrame, std::nullopt, {}, std::nullopt};
    // The flag tests override one another in order: ACK, then NACK, then reset, then keep-alive.
    // For example, reset together with NACK gives 20, and keep-alive together with ACK gives 21
    // whatever the other bits are.
    if (flags & flag::kAck) result.code = sequence == counters.transmitSequence ? kLinkAck : kLinkAckOtherSequence;
    if (flags & flag::kNack) result.code = kLinkNack;
    if (flags & flag::kReset) result.code = (flags & flag::kNack) ? kLinkResetNack : kLinkReset;
    if (flags & flag::kKeepAlive) {
        result.lastReceivedSequence = sequence;
        if (flags & flag::kAck) {
            result.code = kLinkProbeAnswered;
        } else {
            result.code = kLinkKeepAliveAnswered;
            // A keep-alive from the printer is echoed with the flags 0x64 and the printer's own
            // sequence number.
            result.reply = ControlReply{kKeepAliveReplyFlags, sequence};
        }
    }
    return result;
}

Interpretation interpretData(std::span<const std::uint8_t> data, std::uint16_t sequence,
                             const LinkCounters& counters) {
    // Every data frame is acknowledged, even a repeat. Only a sequence number that differs from
    // the last one received is stored and recorded, so a frame sent again after a lost ACK is not
    // stored twice.
    Interpretation result{kLinkRepeatedData, ControlReply{kDataAckFlags, sequence}, {}, std::nullopt};
    if (sequence != counters.lastReceivedSequence) {
        result.code = kLinkDataStored;
        result.newData = data;
        result.lastReceivedSequence = sequence;
    }
    return result;
}

}  // namespace

Interpretation interpretFrame(std::span<const std::uint8_t> frame, const LinkCounters& counters) {
    if (frame.size() < kHeaderBytes || frame[0] != kFrameStart) return {kLinkNoFrame, std::nullopt, {}, std::nullopt};
    const std::size_t length = readBigEndian16(&frame[1]);
    // The whole frame takes length + 2 bytes. For example, a frame with no data has a length field
    // of 7 and 9 bytes in total. A length below 7 would leave no room for the header and CRC.
    if (length < kFrameOverhead || length + 2 > frame.size())
        return {kLinkBadFrame, std::nullopt, {}, std::nullopt};

    const auto body = frame.subspan(1, length - 2);  // length, flags, sequence, data
    const auto data = frame.subspan(kHeaderBytes, length - kFrameOverhead);
    const std::uint8_t* tail = &frame[kHeaderBytes + data.size()];
    if (tail[2] != kFrameEnd) return {kLinkBadFrame, std::nullopt, {}, std::nullopt};
    if (readBigEndian16(tail) != crc16(body)) {
        // The NACK reuses the bits of the host's previous acknowledgement, with the data and ACK
        // bits cleared. Its sequence is the printer's last accepted number, not the number of the
        // bad frame.
        const auto nackFlags = static_cast<std::uint8_t>(
            (counters.lastAckFlags | flag::kControl | flag::kNack) & ~(flag::kData | flag::kAck));
        return {kLinkBadFrame, ControlReply{nackFlags, counters.lastReceivedSequence}, {}, std::nullopt};
    }

    const std::uint8_t flags = frame[3];
    const std::uint16_t sequence = readBigEndian16(&frame[4]);
    // The master-data bit is tested first. A frame carrying it is given code 17 and neither
    // answered nor stored, whatever its other bits are.
    if (flags & flag::kMasterData) return {kLinkMasterData, std::nullopt, {}, std::nullopt};
    if (flags & flag::kControl) return interpretControl(flags, sequence, counters);
    if (flags & flag::kData) return interpretData(data, sequence, counters);
    return {kLinkBadFrame, std::nullopt, {}, std::nullopt};
}

}  // namespace istmora

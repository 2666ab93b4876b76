// Frame building, CRC, scrambling, the receiver and the frame interpreter,
// without any port.
#include <gtest/gtest.h>

#include <vector>

#include "crc16.h"
#include "frame.h"
#include "frame_interpreter.h"
#include "link.h"
#include "receiver.h"

using namespace istmora;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Feeds bytes until the receiver completes a frame; empty when it never does.
Bytes receive(const Bytes& wire) {
    FrameReceiver receiver;
    // Stops at the first completed frame. Any later bytes are never fed.
    for (std::uint8_t b : wire)
        if (receiver.feed(b) == FrameReceiver::Step::Complete)
            return Bytes(receiver.frame().begin(), receiver.frame().end());
    return {};
}

}  // namespace

TEST(Crc16, MatchesTheXmodemCheckValues) {
    const Bytes digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0x31C3 is the well-known check value of CRC-16/XMODEM over the digits 1 to 9.
    EXPECT_EQ(crc16(digits), 0x31C3);
    // These six bytes are the abort frame's bytes between its start and its check. The 0xDE34 here
    // is the check that appears in the frame test below.
    EXPECT_EQ(crc16(Bytes{0x00, 0x08, 0x81, 0x00, 0x01, 0x26}), 0xDE34);
    // No input leaves the starting value 0.
    EXPECT_EQ(crc16(Bytes{}), 0);
}

TEST(Crc16, AgreesWithTheBitwiseDefinitionForEveryLength) {
    // A reference implementation, high bit first, with polynomial 0x1021 and a start value of 0.
    const auto bitwise = [](std::span<const std::uint8_t> bytes) {
        std::uint16_t crc = 0;
        for (std::uint8_t b : bytes) {
            crc ^= static_cast<std::uint16_t>(b << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
        return crc;
    };
    Bytes bytes;
    // The check runs before each push, so lengths 0 to 39 are covered, the empty input included.
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(crc16(bytes), bitwise(bytes)) << n;
        bytes.push_back(static_cast<std::uint8_t>(n * 73 + 5));
    }
    // Continuing from the CRC of the first 13 bytes over the remaining 27 must give the CRC of all
    // 40.
    EXPECT_EQ(crc16Update(crc16(std::span(bytes).first(13)), std::span(bytes).subspan(13)), crc16(bytes));
}

TEST(Frame, AbortCommandWithSequenceOneIsByteExact) {
    const Bytes code{38};
    // The bytes are: start AA, 00 08, flags 81, sequence 00 01, the code 38 as 26, check DE 34,
    // and end 55.
    EXPECT_EQ(buildFrame(kCommandFlags, 1, code), (Bytes{0xAA, 0x00, 0x08, 0x81, 0x00, 0x01, 0x26, 0xDE, 0x34, 0x55}));
}

TEST(Frame, DataBeyondTheLargestFrameCannotBeBuilt) {
    // The frame adds nine bytes around its data: a start byte, two bytes, flags, a two-byte
    // sequence, a two-byte check and an end byte.
    EXPECT_EQ(buildFrame(kCommandFlags, 1, Bytes(kMaxFrameData)).size(), kMaxFrameData + 9);
    EXPECT_TRUE(buildFrame(kCommandFlags, 1, Bytes(kMaxFrameData + 1)).empty());
}

TEST(Frame, ScramblingCoversEveryByteButNotTheCheck) {
    Bytes frame = buildFrame(kCommandFlags, 1, Bytes{38});
    // Every byte, the start, check and end included, is XORed with the key. The check itself is
    // not recomputed over the scrambled bytes.
    scramble(frame, 0x5A);
    EXPECT_EQ(frame, (Bytes{0xAA ^ 0x5A, 0x00 ^ 0x5A, 0x08 ^ 0x5A, 0x81 ^ 0x5A, 0x00 ^ 0x5A, 0x01 ^ 0x5A, 0x26 ^ 0x5A,
                            0xDE ^ 0x5A, 0x34 ^ 0x5A, 0x55 ^ 0x5A}));
}

TEST(Receiver, SkipsNoiseAndReturnsTheWholeFrame) {
    const Bytes frame = buildFrame(flag::kData, 7, Bytes{1, 2, 3});
    // The noise includes 0x55, the end byte, before any start byte has been seen.
    Bytes wire{0x00, 0x13, 0x55};
    wire.insert(wire.end(), frame.begin(), frame.end());
    EXPECT_EQ(receive(wire), frame);
}

TEST(Receiver, DropsImpossibleLengthsAndWaitsForTheNextStart) {
    const Bytes good = buildFrame(flag::kData, 7, Bytes{9});
    // Each header declares a length the receiver must reject. It then has to find the good frame's
    // start byte instead of swallowing that frame as a body.
    for (std::uint16_t length : {0x2000, 4097, 0xFFFF, 6, 0}) {
        SCOPED_TRACE(length);
        Bytes wire{0xAA, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0x80, 0, 1};
        wire.insert(wire.end(), good.begin(), good.end());
        EXPECT_EQ(receive(wire), good);
    }
}

TEST(Receiver, AcceptsTheLargestFrame) {
    const Bytes frame = buildFrame(flag::kData, 2, Bytes(kMaxFrameData, 0xAB));
    EXPECT_EQ(receive(frame), frame);
}

TEST(Receiver, WrongEndByteAbandonsTheFrame) {
    Bytes bad = buildFrame(flag::kData, 3, Bytes{1});
    // Changing the end from 0x55 to 0x56 must make the receiver drop this frame and go on to the
    // next one.
    bad.back() = 0x56;
    const Bytes good = buildFrame(flag::kData, 4, Bytes{2});
    Bytes wire = bad;
    wire.insert(wire.end(), good.begin(), good.end());
    EXPECT_EQ(receive(wire), good);
}

struct ControlCase {
    std::uint8_t flags;
    std::uint16_t sequence;
    int code;
};

TEST(Interpreter, ControlFramesGiveTheirLinkCodes) {
    // Under these counters, the acknowledgement of sequence 5 is a plain acknowledgement, while
    // the acknowledgement of sequence 4 gives the other-sequence code.
    const LinkCounters counters{5, 0, 0};
    const ControlCase cases[] = {
        {0x60, 5, kLinkAck},        {0x60, 4, kLinkAckOtherSequence}, {0x42, 5, kLinkNack},
        {0x48, 5, kLinkReset},      {0x4A, 5, kLinkResetNack},        {0x64, 9, kLinkProbeAnswered},
        {0x44, 9, kLinkKeepAliveAnswered}, {0x61, 5, kLinkMasterData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.flags));
        EXPECT_EQ(interpretFrame(buildFrame(c.flags, c.sequence, {}), counters).code, c.code);
    }
}

TEST(Interpreter, KeepAliveIsAnsweredAndRemembered) {
    const auto keepAlive = interpretFrame(buildFrame(0x44, 77, {}), LinkCounters{});
    ASSERT_TRUE(keepAlive.reply);
    EXPECT_EQ(keepAlive.reply->flags, 0x64);
    EXPECT_EQ(keepAlive.reply->sequence, 77);
    // The keep-alive's sequence is kept as the last one received.
    EXPECT_EQ(keepAlive.lastReceivedSequence, 77);
}

TEST(Interpreter, NewDataIsStoredAndARepeatOnlyAcknowledged) {
    const Bytes frame = buildFrame(flag::kData, 12, Bytes{1, 2, 3});
    const auto first = interpretFrame(frame, LinkCounters{1, 11, 0});
    EXPECT_EQ(first.code, kLinkDataStored);
    EXPECT_EQ(Bytes(first.newData.begin(), first.newData.end()), (Bytes{1, 2, 3}));
    ASSERT_TRUE(first.reply);
    EXPECT_EQ(first.reply->flags, 0x60);
    EXPECT_EQ(first.reply->sequence, 12);

    // Once the counters hold 12, the same frame is acknowledged again but yields no new data.
    const auto repeat = interpretFrame(frame, LinkCounters{1, 12, 0x60});
    EXPECT_EQ(repeat.code, kLinkRepeatedData);
    EXPECT_TRUE(repeat.newData.empty());
    ASSERT_TRUE(repeat.reply);
    EXPECT_EQ(repeat.reply->flags, 0x60);
}

TEST(Interpreter, BadCheckAsksAgainWithTheLastDataNumber) {
    Bytes frame = buildFrame(flag::kData, 12, Bytes{1});
    // Flipping one bit of the check is enough to break it.
    frame[frame.size() - 2] ^= 1;
    const auto afterAck = interpretFrame(frame, LinkCounters{1, 11, 0x60});
    EXPECT_EQ(afterAck.code, kLinkBadFrame);
    ASSERT_TRUE(afterAck.reply);
    EXPECT_EQ(afterAck.reply->flags, 0x42);
    EXPECT_EQ(afterAck.reply->sequence, 11);
    EXPECT_EQ(interpretFrame(frame, LinkCounters{}).reply->flags, 0x42);
    // The flags of the reply to a bad frame depend on the third counter: 0x60 or 0 give 0x42,
    // while 0x64 gives 0x46.
    EXPECT_EQ(interpretFrame(frame, LinkCounters{1, 0, 0x64}).reply->flags, 0x46);
}

TEST(Interpreter, WrongEndByteIsDroppedWithoutAnswer) {
    Bytes frame = buildFrame(flag::kData, 12, Bytes{1});
    // A frame whose end byte is wrong is not answered at all.
    frame.back() = 0;
    const auto meaning = interpretFrame(frame, LinkCounters{});
    EXPECT_EQ(meaning.code, kLinkBadFrame);
    EXPECT_FALSE(meaning.reply);
}

TEST(Interpreter, TruncatedOrForeignInputIsRefusedSafely) {
    const Bytes frame = buildFrame(flag::kData, 12, Bytes{1, 2, 3, 4});
    // Every prefix of a valid frame, the empty one included, must not be taken as stored data.
    for (std::size_t cut = 0; cut < frame.size(); ++cut)
        EXPECT_NE(interpretFrame(std::span(frame).first(cut), LinkCounters{}).code, kLinkDataStored);
    // The input starts with 0x55 instead of the start byte 0xAA.
    EXPECT_EQ(interpretFrame(Bytes{0x55, 0, 7, 0x80, 0, 1, 0, 0, 0x55}, LinkCounters{}).code, kLinkNoFrame);
}

TEST(PrinterTime, CountsFromTheSecondOfJanuary2000) {
    EXPECT_EQ(printerDateText(0), "00/01/02 00:00:00");
    EXPECT_EQ(printerDateText(3601), "00/01/02 01:00:01");
    // Day 0 is January 2, so days 0 to 29 fall in January and days 30 to 58 are February 1 to 29.
    // That makes day 59 March 1.
    EXPECT_EQ(printerDateText(59 * 86400), "00/03/01 00:00:00");  // 2000 is a leap year
}

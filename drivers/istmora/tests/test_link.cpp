// The link against the printer simulator on a pseudo-terminal: command
// frames, acknowledgements, answers, retries, probes and downloads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "frame.h"
#include "istmora.h"
#include "link.h"
#include "link_ops.h"
#include "link_state.h"
#include "sim/printer_simulator.h"
#include "support/istmora_fixture.h"

using namespace istmora;
using namespace istmora_sim;

namespace {

// The simulator is attached as this port number and the library opens it by kPortName, so the two
// must name the same port.
constexpr int kPort = 3;
const std::string kPortName = "\\\\.\\COM3";

class LinkTest : public istmora_test::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        sim_.attachAsPort(kPort);
        // The simulator must be attached before the open, or the library finds no device. The read
        // time-out comes from the link state, so tests that change timings there see it here.
        ASSERT_EQ(openPort(kPortName, kLinkBaud, linkState().timings.workReadConstantMs), kLinkOk);
    }

    // The frames the host sent with the given flags.
    std::vector<HostFrame> framesWithFlags(std::uint8_t flags) const {
        std::vector<HostFrame> found;
        for (const auto& f : sim_.hostFrames())
            if (f.flags == flags) found.push_back(f);
        return found;
    }

    // The handler ignores the command and the printer state and returns the same frames on every
    // call. Each Bytes element is sent as one data frame.
    void answerWith(std::uint8_t code, AnswerFrames frames) {
        sim_.setHandler(code, [frames](const HostCommand&, PrinterState&) { return frames; });
    }

    // Sends the command with no parameters. The answer buffer is `size` bytes, and any part the
    // printer does not fill stays zero.
    int transact(std::uint8_t code, Answer& answer, std::size_t size = kDefaultAnswerSize) {
        return commandTransaction(code, {}, answer, size);
    }

    PrinterSimulator sim_;
};

// The exact bytes the host puts on the line for command 38 with no parameters. It is compared raw,
// so any change to the frame layout shows here.
const Bytes kAbortFrame{0xAA, 0x00, 0x08, 0x81, 0x00, 0x01, 0x26, 0xDE, 0x34, 0x55};

}  // namespace

// A 4-byte answer read into 6 bytes leaves the last two zero, while `received` counts only the 4
// that arrived. The first host frame is the command itself, and exactly one data acknowledgement
// follows. The transmit number ends at 2 after one successful transaction.
TEST_F(LinkTest, DataFrameThenResetFillsTheReception) {
    answerWith(38, {Bytes{1, 2, 3, 4}});
    Answer answer;
    EXPECT_EQ(transact(38, answer, 6), kLinkOk);
    EXPECT_EQ(answer.bytes, (Bytes{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(answer.received, 4u);
    ASSERT_FALSE(sim_.hostFrames().empty());
    EXPECT_EQ(sim_.hostFrames().front().raw, kAbortFrame);
    EXPECT_EQ(framesWithFlags(kDataAckFlags).size(), 1u);
    EXPECT_EQ(linkState().counters.transmitSequence, 2);
}

// The two frames hold 4089 and 300 bytes, 4389 in all. Index 4088 is the last byte of the first
// frame and 4089 the first of the second. Index 4389 is past the answer and stays zero within the
// 5000-byte buffer.
TEST_F(LinkTest, MultiFrameAnswerIsJoinedInOrder) {
    answerWith(8, {Bytes(4089, 0x11), Bytes(300, 0x22)});
    Answer answer;
    EXPECT_EQ(transact(8, answer, 5000), kLinkOk);
    EXPECT_EQ(answer.received, 4389u);
    EXPECT_EQ(answer.bytes[4088], 0x11);
    EXPECT_EQ(answer.bytes[4089], 0x22);
    EXPECT_EQ(answer.bytes[4388], 0x22);
    EXPECT_EQ(answer.bytes[4389], 0);
}

// Only the 1000 requested bytes are stored, yet `received` still reports the full 4089 the printer
// sent.
TEST_F(LinkTest, AnswerLongerThanTheReadSizeIsCutNotOverrun) {
    answerWith(6, {Bytes(4089, 0x7F)});
    Answer answer;
    EXPECT_EQ(transact(6, answer, 1000), kLinkOk);
    EXPECT_EQ(answer.bytes, Bytes(1000, 0x7F));
    EXPECT_EQ(answer.received, 4089u);
}

TEST_F(LinkTest, AnswerEndingInNackFailsWith10) {
    sim_.queueFault(Fault::EndWithNack);
    Answer answer;
    EXPECT_EQ(transact(6, answer), kLinkNack);
}

// The repeated frame gets its own acknowledgement but is not appended again, so the buffer reads
// 1, 2, 3 followed by one zero.
TEST_F(LinkTest, RepeatedDataFrameIsAcknowledgedTwiceAndStoredOnce) {
    answerWith(8, {Bytes{1, 2}, Bytes{3}});
    sim_.queueFault(Fault::RepeatData);
    Answer answer;
    EXPECT_EQ(transact(8, answer, 4), kLinkOk);
    EXPECT_EQ(answer.bytes, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(framesWithFlags(kDataAckFlags).size(), 4u);
}

// The check failure is answered with one frame flagged 0x42. It carries sequence 0 because no data
// frame had been accepted before it. The resent frame is then stored once.
TEST_F(LinkTest, BadCheckIsAnsweredWithNackAndTheFrameStoredOnce) {
    answerWith(8, {Bytes{5, 6, 7}});
    sim_.queueFault(Fault::BadCheck);
    Answer answer;
    EXPECT_EQ(transact(8, answer, 3), kLinkOk);
    EXPECT_EQ(answer.bytes, (Bytes{5, 6, 7}));
    const auto nacks = framesWithFlags(0x42);
    ASSERT_EQ(nacks.size(), 1u);
    EXPECT_EQ(nacks[0].sequence, 0);  // no data frame received before it
}

// The frame with the oversized length field is discarded instead of being read as that many bytes,
// and the real answer still completes the transaction.
TEST_F(LinkTest, OversizedLengthFieldIsDroppedAndTheAnswerStillArrives) {
    answerWith(8, {Bytes{4, 2}});
    sim_.queueFault(Fault::OversizedLength);
    Answer answer;
    EXPECT_EQ(transact(8, answer, 2), kLinkOk);
    EXPECT_EQ(answer.bytes, (Bytes{4, 2}));
}

// The printer's keep-alive in the middle of the answer gets exactly one reply frame and does not
// disturb the data.
TEST_F(LinkTest, KeepAliveFromThePrinterIsAnsweredDuringAnAnswer) {
    answerWith(8, {Bytes{9}});
    sim_.queueFault(Fault::KeepAlive);
    Answer answer;
    EXPECT_EQ(transact(8, answer, 1), kLinkOk);
    EXPECT_EQ(answer.bytes, Bytes{9});
    EXPECT_EQ(framesWithFlags(kKeepAliveReplyFlags).size(), 1u);
}

// Four unanswered sends of the identical raw frame give three reopens, one before each retry. The
// transmit number stays at 1, where a successful transaction leaves it at 2.
TEST_F(LinkTest, UnacknowledgedCommandGoesOutFourTimesWithReopens) {
    for (int i = 0; i < 4; ++i) sim_.queueFault(Fault::Silent);
    const int opensBefore = sim_.deviceOpens();
    Answer answer;
    EXPECT_EQ(transact(38, answer), kLinkSilence);
    const auto commands = framesWithFlags(kCommandFlags);
    ASSERT_EQ(commands.size(), 4u);
    for (const auto& c : commands) EXPECT_EQ(c.raw, kAbortFrame);
    EXPECT_EQ(sim_.deviceOpens() - opensBefore, 3);
    EXPECT_EQ(linkState().counters.transmitSequence, 1);
}

// Two NACKs and then an acknowledgement make three sends. Every byte of each send, check bytes
// included, is XORed with 0x5A. The simulator still finds the check good on each one.
TEST_F(LinkTest, ScramblingMaskAppliesToEveryAttemptAlike) {
    linkState().scramblingByte = 0x5A;
    sim_.queueFault(Fault::Nack);
    sim_.queueFault(Fault::Nack);
    Answer answer;
    EXPECT_EQ(transact(38, answer), kLinkOk);
    Bytes scrambled = kAbortFrame;
    for (auto& b : scrambled) b ^= 0x5A;
    const auto commands = framesWithFlags(kCommandFlags);
    ASSERT_EQ(commands.size(), 3u);
    for (const auto& c : commands) {
        EXPECT_EQ(c.raw, scrambled);
        EXPECT_TRUE(c.checkOk);
    }
}

// A single reopen is made after the waits run out, and the port is left open afterwards.
TEST_F(LinkTest, SilenceAfterTheAcknowledgementUsesUpTheWaitsAndReopens) {
    sim_.queueFault(Fault::SilentAfterAck);
    const int opensBefore = sim_.deviceOpens();
    Answer answer;
    EXPECT_EQ(transact(6, answer), kLinkSilence);  // 5 waits of one read time-out each
    EXPECT_EQ(sim_.deviceOpens() - opensBefore, 1);
    EXPECT_TRUE(portIsOpen());
}

// The probe is tried three times with flags 0x45. When nothing answers, it returns kLinkSilence
// and closes the port.
TEST_F(LinkTest, ProbeOnASilentPortFailsWith14AfterThreeTriesAndLeavesItClosed) {
    sim_.setAnswersProbes(false);
    closePort();
    EXPECT_EQ(presenceProbe(kPortName, kLinkBaud), kLinkSilence);
    EXPECT_FALSE(portIsOpen());
    EXPECT_EQ(framesWithFlags(0x45).size(), 3u);
}

// A probe on a fresh link uses flags 0x45 and leaves the transmit number at 2. After a normal
// transaction, a second probe goes out with 0xC5 and sequence 3. The port is closed after each
// probe.
TEST_F(LinkTest, ProbeAnsweredAdvancesTheNumberAndTakesTheCommandFlags) {
    closePort();
    EXPECT_EQ(presenceProbe(kPortName, kLinkBaud), kLinkOk);
    EXPECT_FALSE(portIsOpen());
    EXPECT_EQ(linkState().counters.transmitSequence, 2);
    ASSERT_EQ(openPort(kPortName, kLinkBaud, 100), kLinkOk);
    Answer answer;
    ASSERT_EQ(transact(6, answer), kLinkOk);
    closePort();
    EXPECT_EQ(presenceProbe(kPortName, kLinkBaud), kLinkOk);
    const auto frames = sim_.hostFrames();
    EXPECT_EQ(frames.front().flags, 0x45);
    EXPECT_EQ(frames.back().flags, 0xC5);
    EXPECT_EQ(frames.back().sequence, 3);
}

TEST_F(LinkTest, ProbeOnAMissingDeviceFailsWith15) {
    closePort();
    // The environment variable points the COM9 name at a path that does not exist. The probe
    // therefore fails with kLinkPortFailed rather than kLinkSilence.
    setenv("FISCAL_COM9", (folder_ / "no-such-device").c_str(), 1);
    EXPECT_EQ(presenceProbe("\\\\.\\COM9", kLinkBaud), kLinkPortFailed);
}

namespace {

// Builds an entry of 32 spaces with the announced size little-endian in bytes 28 to 31, so 10
// becomes 0A 00 00 00. It is then cut to `entryBytes`, and at 5 the size field is gone entirely.
Bytes directoryEntry(std::uint32_t size, std::size_t entryBytes = 32) {
    Bytes entry(32, ' ');
    for (int i = 0; i < 4; ++i) entry[28 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    entry.resize(entryBytes);
    return entry;
}

Bytes fileContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

struct DownloadCase {
    const char* name;
    Bytes entry;
    double percentage;
};

// The expected percentage is the 10 content bytes over the announced size, times 100. An exact
// entry gives 100 and 0xFFFFFFFF gives 10/4294967295*100. A size field that is missing reads as 0,
// which counts as 1, giving 1000. The content follows the entry as frames of 6 and 4 bytes.
TEST_F(LinkTest, DownloadSkipsTheDirectoryEntryWhateverItAnnounces) {
    const Bytes content{'h', 'e', 'l', 'l', 'o', '!', '\n', 0, 1, 2};
    const DownloadCase cases[] = {
        {"exact", directoryEntry(10), 100.0},
        {"huge", directoryEntry(0xFFFFFFFF), 10.0 / 4294967295.0 * 100.0},
        {"short entry", directoryEntry(0, 5), 1000.0},  // expected 0 counts as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerWith(1, {c.entry, Bytes(content.begin(), content.begin() + 6), Bytes(content.begin() + 6, content.end())});
        const auto path = folder_ / "download.bin";
        // O_TRUNC empties the file for each case, so a shorter download cannot leave bytes from
        // the previous case.
        const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0644);
        ASSERT_GE(fd, 0);
        // The command is sent with a 15-space payload, and receiveDownload then pulls the answer
        // frames into the descriptor. The directory entry frame is not written to the file.
        ASSERT_EQ(sendCommand(1, Bytes(15, ' ')), kLinkOk);
        EXPECT_EQ(receiveDownload(1, fd), kLinkOk);
        ::close(fd);
        EXPECT_EQ(fileContent(path), content);
        EXPECT_DOUBLE_EQ(getDownPercentage(), c.percentage);
    }
}

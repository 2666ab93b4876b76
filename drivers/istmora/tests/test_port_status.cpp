// The exported port and status functions against the printer simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "crc16.h"
#include "istmora.h"
#include "library_state.h"
#include "link.h"
#include "link_ops.h"
#include "link_state.h"
#include "sim/printer_simulator.h"
#include "support/istmora_fixture.h"

using namespace istmora;
using namespace istmora_sim;

namespace {

// kFortyColumns sets bit 0x4000 in the upper 32 bits of the 64-bit status, and kTextModeBit sets
// bit 24 in the lower half.
constexpr std::uint64_t kFortyColumns = 0x00004000ull << 32;
constexpr std::uint64_t kTextModeBit = 0x01000000ull;

// Reads the whole file as bytes; a missing file gives an empty result.
Bytes readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The check is the crc16 of the first 12 bytes, copied before check is set so it never covers
// itself, then flipped in its lowest bit when goodCheck is false; the 16 bytes go to the file the
// library reads.
void writeConfigFile(std::int32_t lineWidth, bool goodCheck) {
    ConfigRecord record;
    record.portNumber = 4;
    record.lineWidth = lineWidth;
    std::uint8_t bytes[16];
    std::memcpy(bytes, &record, 16);
    record.check = crc16(std::span(bytes, 12)) ^ (goodCheck ? 0 : 1);
    std::ofstream("6yil2le7f", std::ios::binary).write(reinterpret_cast<const char*>(&record), 16);
}

// Every test starts with the simulator attached as port 12 on top of the library's base setup.
class PortTest : public istmora_test::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        sim_.attachAsPort(12);
    }

    // Sets both the 64-bit status and the result byte the simulator answers with.
    void setPrinterStatus(std::uint64_t status, std::uint8_t result = 0) {
        sim_.updatePrinter([&](PrinterState& p) {
            p.status = status;
            p.resultByte = result;
        });
    }

    // Lists the codes of the commands the simulator received, in the order they arrived.
    std::vector<std::uint8_t> commandCodes() const {
        std::vector<std::uint8_t> codes;
        for (const auto& c : sim_.commands()) codes.push_back(c.code);
        return codes;
    }

    PrinterSimulator sim_;
};

}  // namespace

// "COM12" selects port 12; the opening first sends a probe frame with flags 0x45, then command 10
// with a zero byte, then command 6.
TEST_F(PortTest, OpenPortWithComTwelveReachesTheTwelfthPort) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    EXPECT_EQ(libraryState().config.portNumber, 12);
    EXPECT_TRUE(portIsOpen());
    // probe, then the scrambling byte 0 and the status of the pre-check
    const auto frames = sim_.hostFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().flags, 0x45);
    EXPECT_EQ(commandCodes(), (std::vector<std::uint8_t>{10, 6}));
    EXPECT_EQ(sim_.commands()[0].payload, Bytes{0});
    EXPECT_FALSE(std::ifstream("6yil2le7f").good());  // opening alone writes no configuration file
}

// When probes get no answer the open returns 0, logs the message, and leaves the last status at -1
// with no command sent.
TEST_F(PortTest, OpenPortWithoutPrinterFailsAndLeavesTheStatusAllOnes) {
    sim_.setAnswersProbes(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(WOpenPort("COM12"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error al abrir el puerto configurado.\r\n"),
              std::string::npos);
    unsigned char detail[8];
    EXPECT_EQ(ReadLastStatus(detail), -1);
    EXPECT_EQ(detail[6], 1);  // failure flag: detail byte 1, written most significant first
    EXPECT_TRUE(sim_.commands().empty());
}

// Another program on the line (a print service while a Z report runs): the open fails and
// says why; no byte reaches the line, so no frames interleave. Root passes the exclusive mark,
// not the lock.
TEST_F(PortTest, APortAnotherProgramHoldsIsNotSharedAndTheLogSaysSo) {
    // Holding an exclusive flock on the device makes it busy for the library; once it is released
    // the same open succeeds.
    const int holder = ::open(sim_.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(WOpenPort("COM12"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("el puerto esta en uso por otro programa"),
              std::string::npos);
    EXPECT_TRUE(sim_.hostFrames().empty());
    ::close(holder);
    EXPECT_EQ(WOpenPort("COM12"), 1);
}

// Even without an open port the configuration is loaded first; with no file, a 16-byte file is
// created with width 40 at bytes 4 to 7 and its crc16 at bytes 12 to 15.
TEST_F(PortTest, FirstOperationCreatesTheConfigurationFile) {
    EXPECT_EQ(checkConec(), 0);  // no port opened yet, but the configuration is loaded first
    const Bytes file = readFile("6yil2le7f");
    ASSERT_EQ(file.size(), 16u);
    std::int32_t width;
    std::memcpy(&width, &file[4], 4);
    EXPECT_EQ(width, 40);
    std::uint32_t check;
    std::memcpy(&check, &file[12], 4);
    EXPECT_EQ(check, crc16(std::span(file).first(12)));
}

// Only 80 with a good check is kept; a bad check, or a width such as 0, -20, 41 or 4000, gives 40,
// while port number 4 is taken from the file in every case.
TEST_F(PortTest, ConfigurationFileLineWidthCountsOnlyWithAGoodCheckAndAPrinterWidth) {
    struct Case {
        std::int32_t width;
        bool goodCheck;
        int expected;
    } cases[] = {{80, true, 80}, {80, false, 40}, {0, true, 40}, {-20, true, 40}, {41, true, 40}, {4000, true, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.goodCheck);
        istmora_test::resetLibrary();
        writeConfigFile(c.width, c.goodCheck);
        CheckPrinterIsOpen();
        EXPECT_EQ(lineWidth(), c.expected);
        EXPECT_EQ(libraryState().config.portNumber, 4);
    }
}

// A width the printer cannot have, loaded while the printer does not answer the
// status check (which would replace it), must never size a payload.
TEST_F(PortTest, ConfiguredWidthOfAnotherPrinterNeverSizesAnItem) {
    // Twelve queued Nack faults leave the opening's and the item's status checks unanswered, so no
    // status corrects the width of -20 read from the file.
    writeConfigFile(-20, true);
    // Scrambling byte and status of the opening, then the item's status pre-check: unanswered.
    for (int attempt = 0; attempt < 12; ++attempt) sim_.queueFault(Fault::Nack);
    ASSERT_EQ(WOpenPort("COM12"), 1);
    std::string code("ART-001");
    // The item code occupies 16 bytes padded with zeros, followed by the description, price,
    // quantity and "01".
    code.resize(16, '\0');
    const std::string input = code + "CAFE" + '\0' + "0000001.00" + "00002.000" + "01";
    std::vector<char> out(1024);
    item(input.c_str(), out.data());
    std::vector<Bytes> items;
    for (const auto& c : sim_.commands())
        if (c.code == 32) items.push_back(c.payload);
    ASSERT_EQ(items.size(), 1u);
    // The item payload is sized for 40 columns, 40 + 29 bytes, and not from the loaded width.
    EXPECT_EQ(items[0].size(), 40u + 29u);
}

// A port closed behind the library's back is reopened on the next check, but after WClosePort it
// is not, and the status calls then report failure.
TEST_F(PortTest, LostPortIsReopenedButNotAfterClosing) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    linkState().port.close();  // lost under the library's feet
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPrinterIsOpen(), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Puerto de impresora REabierto.\r\n"), std::string::npos);
    EXPECT_EQ(checkConec(), 1);

    EXPECT_EQ(WClosePort(), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(CheckPrinterIsOpen(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "ERROR, No se ha encontrado la impresora en el puerto y no se pudo reabrir.\r\n"),
              std::string::npos);
    EXPECT_EQ(readStatus(nullptr), 0);
    EXPECT_EQ(ReadLastStatus(nullptr), -1);
}

// With result byte 1 the block is still filled: bytes 8 to 15 hold the status least significant
// byte first, and bytes 16 to 31 are cleared.
TEST_F(PortTest, StatusBlockReportsTheStatusBits) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    const std::uint64_t status = 0x9100400000000201ull;  // general, fiscal error, printing module, 40 columns
    setPrinterStatus(status, 1);
    std::uint8_t block[32];
    std::memset(block, 0xEE, sizeof block);
    ASSERT_EQ(readStatus(block), 1);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[2], 1);
    EXPECT_EQ(block[3], 1);
    EXPECT_EQ(block[4], 0);
    EXPECT_EQ(block[7], 6);
    std::uint64_t inBlock = 0;
    for (int i = 7; i >= 0; --i) inBlock = (inBlock << 8) | block[8 + i];
    EXPECT_EQ(inBlock, status);
    for (int i = 16; i < 32; ++i) EXPECT_EQ(block[i], 0) << i;
    EXPECT_EQ(static_cast<std::uint64_t>(ReadLastStatus(nullptr)), status);
}

// Result byte 2 makes readStatus return 0 and sets block[1], yet the status is stored and the link
// counts as connected.
TEST_F(PortTest, RefusedStatusAnswerStillFillsTheBlock) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    setPrinterStatus(0x2800000000000000ull, 2);
    std::uint8_t block[32] = {};
    EXPECT_EQ(readStatus(block), 0);
    EXPECT_EQ(block[1], 1);
    EXPECT_EQ(static_cast<std::uint64_t>(ReadLastStatus(nullptr)), 0x2800000000000000ull);
    EXPECT_EQ(checkConec(), 1);  // whatever the status says
}

// After a failed exchange the last status is -1, with the failure flag in detail[6] and the link
// code in detail[5].
TEST_F(PortTest, FailedTransactionLeavesStatusAllOnesAndTheLinkCode) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    sim_.queueFault(Fault::EndWithNack);
    EXPECT_EQ(checkConec(), 0);
    unsigned char detail[8];
    EXPECT_EQ(ReadLastStatus(detail), -1);
    EXPECT_EQ(detail[6], 1);
    EXPECT_EQ(detail[5], kLinkNack);
}

// Result bytes 0 and 1 both count as success and 2 as failure; each call sends command 21.
TEST_F(PortTest, BindSpoolerAcceptsResultBytesZeroAndOne) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    for (auto [result, expected] : {std::pair{0, 1}, {1, 1}, {2, 0}}) {
        setPrinterStatus(0, static_cast<std::uint8_t>(result));
        EXPECT_EQ(BindSpooler(), expected) << result;
    }
    EXPECT_EQ(sim_.commands().back().code, 21);
}

// Each pre-check reads the status again: the forty-column bit chooses 40 over 80, and bit 24 turns
// text mode on.
TEST_F(PortTest, PreCheckTakesLineWidthAndTextModeFromTheStatus) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    struct Case {
        std::uint64_t status;
        int width;
        bool text;
    } cases[] = {{kFortyColumns, 40, false}, {0, 80, false}, {kFortyColumns | kTextModeBit, 40, true}};
    for (const auto& c : cases) {
        setPrinterStatus(c.status);
        EXPECT_TRUE(beginOperation(PreCheck::Blocks));
        EXPECT_EQ(lineWidth(), c.width);
        EXPECT_EQ(textMode(), c.text);
    }
}

// Any one of these three bits stops an operation that honours blocking, while one marked Runs goes
// ahead.
TEST_F(PortTest, BlockingStatusStopsOnlyOperationsThatHonourIt) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    for (std::uint64_t bit : {0x00400000ull, 0x00100000ull, 0x00010000ull}) {
        setPrinterStatus(bit);
        EXPECT_FALSE(beginOperation(PreCheck::Blocks)) << bit;
        EXPECT_TRUE(beginOperation(PreCheck::Runs)) << bit;
    }
}

// After SetXorByte every frame is masked with 0x5A until checkConec, whose frame goes out with
// mask 0 again; a refused request returns 0.
TEST_F(PortTest, ScrambleByteHoldsUntilTheNextPortCheck) {
    ASSERT_EQ(WOpenPort("COM12"), 1);
    EXPECT_EQ(SetXorByte(0x5A), 1);
    EXPECT_EQ(sim_.commands().back().payload, Bytes{0x5A});
    Answer answer;
    ASSERT_EQ(commandTransaction(6, {}, answer), kLinkOk);
    EXPECT_EQ(sim_.hostFrames().back().mask, 0x5A);
    ASSERT_EQ(checkConec(), 1);
    EXPECT_EQ(sim_.hostFrames().back().mask, 0);

    setPrinterStatus(0, 2);
    EXPECT_EQ(SetXorByte(0x33), 0);  // refused
}

TEST_F(PortTest, ScanFindsThePrinterAndReturnsItsName) {
    // Ports 1 to 11 point to a missing device, so the scan can find the printer only at port 12.
    for (int n = 1; n <= 11; ++n) setenv(("FISCAL_COM" + std::to_string(n)).c_str(), "/nonexistent", 1);
    wchar_t name[11];
    wmemset(name, L'#', 11);
    EXPECT_EQ(ScanImpPort(name), 1);
    // The name is nine characters plus a terminator, which fits in the 11 wide characters, and the
    // scan leaves the port closed.
    EXPECT_EQ(std::wstring(name), L"\\\\.\\COM12");
    EXPECT_FALSE(portIsOpen());
    EXPECT_EQ(WSendKeepAlive(name, 460800), 0);
    EXPECT_EQ(sim_.hostFrames().back().flags & 0x45, 0x45);
}

// When no port answers, the scan still returns 1 and writes nothing into the buffer.
TEST_F(PortTest, ScanWithoutPrinterLeavesTheBufferAlone) {
    sim_.setAnswersProbes(false);
    for (int n = 1; n <= 254; ++n)
        if (n != 12) setenv(("FISCAL_COM" + std::to_string(n)).c_str(), "/nonexistent", 1);
    wchar_t name[11];
    wmemset(name, L'#', 11);
    EXPECT_EQ(ScanImpPort(name), 1);
    for (wchar_t c : name) EXPECT_EQ(c, L'#');
}

TEST_F(PortTest, AnswersStayInMemoryAndPlantedLinksAreNotFollowed) {
    // Links planted under these file names point to target; target still not existing afterwards
    // shows that no answer was written through them.
    const auto target = folder_ / "target";
    for (const char* name : {"Data.data", "xor.data", "BorrarArchivo.data"})
        std::filesystem::create_symlink(target, name);
    ASSERT_EQ(WOpenPort("COM12"), 1);
    EXPECT_EQ(checkConec(), 1);
    EXPECT_FALSE(std::filesystem::exists(target));
}

// The returned text is the date for 3601 seconds, the same form the records tests expect.
TEST(Greeting, PrintsHelloAndReturnsTheDateOf3601Seconds) {
    testing::internal::CaptureStdout();
    const std::string text = DisplayHelloFromDLL();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hello from DLL !\n");
    EXPECT_EQ(text, "00/01/02 01:00:01");
}

// Any nonzero value, such as 7, turns text mode on, and 0 turns it off.
TEST(AsciiMode, FollowsTheFlag) {
    SetAsciiMode(7);
    EXPECT_TRUE(textMode());
    SetAsciiMode(0);
    EXPECT_FALSE(textMode());
}

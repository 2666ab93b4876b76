// Reports, counters, clock, configuration and the plain printer commands
// against the simulated printer.
#include <cstring>
#include <functional>

#include "test_p2_fixture.h"
#include "test_p2_inputs.h"

using namespace istmora_test;
using istmora_sim::Bytes;

namespace {

// Sixteen guard bytes of 0x7f after the expected size show whether a call writes past its answer.
std::vector<char> buffer(std::size_t size) { return std::vector<char>(size + 16, '\x7f'); }

// True only when every byte from at to the end still holds the guard value.
bool untouchedFrom(const std::vector<char>& b, std::size_t at) {
    for (std::size_t i = at; i < b.size(); ++i)
        if (b[i] != '\x7f') return false;
    return true;
}

// Closes one paid invoice of 10.00 so the counters have something to show.
void sellOneItem() {
    // 424 bytes fits the binary document state; because ASSERT_EQ inside a helper returns only
    // from the helper, the calling test goes on after a failed step.
    auto out = buffer(424);
    ASSERT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 1);
    ASSERT_EQ(item(itemText("TE", "0000001.00", "00010.000", "01").c_str(), out.data()), 1);
    // Ten units at 1.00 give 10.00, paid in full so closeDcto can finish the invoice.
    ASSERT_EQ(pago(paymentText("00", "EFECTIVO", "000000010.00").c_str(), out.data()), 1);
    ASSERT_EQ(closeDcto(out.data()), 1);
}

}  // namespace

class Reports : public SimulatedPrinterTest {};

// In text mode the Z report has the 749-character counters layout: the Z number follows the
// 17-character time, and the blank and repeated slots match the records test.
TEST_F(Reports, ZetaInTextModeIs749CharactersWithItsBlankAndRepeat) {
    sellOneItem();
    setStatus(kTextMode);
    auto out = buffer(749);
    ASSERT_EQ(zeta(out.data()), 1);
    EXPECT_EQ(std::memchr(out.data(), 0, 749), nullptr);
    EXPECT_EQ(std::string(out.data() + 17, 8), "00000001");   // Z number
    EXPECT_EQ(std::string(out.data() + 69, 12), "000000010.00");  // sales
    EXPECT_EQ(std::string(out.data() + 397, 12), std::string(12, ' '));
    EXPECT_EQ(std::string(out.data() + 597, 12), std::string(out.data() + 585, 12));
    EXPECT_TRUE(untouchedFrom(out, 749));
    // Command 40 carries four zero bytes.
    EXPECT_EQ(sent(40).at(0), Bytes(4, 0));
    // After the Z report the simulator's sales counter starts again from zero.
    EXPECT_EQ(istmora_sim::p2::fiscalMemory().counters.sales, 0);  // a new fiscal day
}

// 896 bytes is the 472-byte binary counters record followed by the 424-byte document state.
TEST_F(Reports, ReadContInBinaryModeIs896Bytes) {
    sellOneItem();
    auto out = buffer(896);
    ASSERT_EQ(readCont(out.data()), 1);
    double sales;
    std::memcpy(&sales, out.data() + 32, sizeof sales);
    EXPECT_DOUBLE_EQ(sales, 10.0);
    std::int32_t lastInvoice;
    // Offset 156 inside the document state holds the number that closeDcto moved to 1.
    std::memcpy(&lastInvoice, out.data() + 472 + 156, sizeof lastInvoice);  // document state: third number
    EXPECT_EQ(lastInvoice, 1);
    EXPECT_TRUE(untouchedFrom(out, 896));
}

// In text mode the two forms take 749 + 615 characters, and a single terminator follows them, 1365
// bytes in all.
TEST_F(Reports, ReadContInTextModeEndsTheDocumentStateWithAZero) {
    setStatus(kTextMode);
    auto out = buffer(749 + 616);
    ASSERT_EQ(readCont(out.data()), 1);
    EXPECT_EQ(std::memchr(out.data(), 0, 749 + 615), nullptr);
    EXPECT_EQ(out[749 + 615], '\0');
    EXPECT_TRUE(untouchedFrom(out, 749 + 616));
}

// printX sends command 41 with four zero bytes, but returns 0 while a non-fiscal document is open.
TEST_F(Reports, PrintXReturnsTheDocumentStateAndIsRefusedDuringADocument) {
    auto out = buffer(424);
    ASSERT_EQ(printX(out.data()), 1);
    EXPECT_EQ(sent(41).at(0), Bytes(4, 0));
    ASSERT_EQ(openDctoNoFiscal(out.data()), 1);
    EXPECT_EQ(printX(out.data()), 0);
}

class Clock : public SimulatedPrinterTest {};

// The call succeeds only when the printer echoes the time it was given; a handler that echoes
// 0,0,0,9 makes it fail and leaves confirmed at -1.
TEST_F(Clock, SetDateTimeConfirmsOnlyTheEchoedTime) {
    int confirmed = -1;
    ASSERT_EQ(setDateTime(3601, &confirmed), 1);
    EXPECT_EQ(confirmed, 3601);

    sim_.setHandler(4, [](const istmora_sim::HostCommand&, istmora_sim::PrinterState& p) {
        return istmora_sim::AnswerFrames{istmora_sim::standardAnswer(p, Bytes{0, 0, 0, 9})};
    });
    confirmed = -1;
    EXPECT_EQ(setDateTime(3601, &confirmed), 0);
    EXPECT_EQ(confirmed, -1);
}

TEST_F(Clock, GetDateTimeInBothForms) {
    int confirmed = 0;
    // 86400 + 3661 seconds is one day, one hour, one minute and one second, giving 00/01/03
    // 01:01:01 in text.
    ASSERT_EQ(setDateTime(86400 + 3661, &confirmed), 1);
    auto out = buffer(17);
    ASSERT_EQ(getDateTime(out.data()), 1);
    std::uint32_t seconds;
    // In binary mode the answer starts with the four raw bytes of the seconds count in host order.
    std::memcpy(&seconds, out.data(), 4);
    EXPECT_EQ(seconds, 86400u + 3661);

    setStatus(kTextMode);
    ASSERT_EQ(getDateTime(out.data()), 1);
    EXPECT_EQ(std::string(out.data(), 17), "00/01/03 01:01:01");
    EXPECT_TRUE(untouchedFrom(out, 17));

    // A result byte of 2 is a refusal: the call returns 0 but still writes the text for time 0.
    sim_.updatePrinter([](istmora_sim::PrinterState& p) { p.resultByte = 2; });
    EXPECT_EQ(getDateTime(out.data()), 0);
    EXPECT_EQ(std::string(out.data(), 17), "00/01/02 00:00:00");  // a refusal reports time 0
}

class Setup : public SimulatedPrinterTest {};

// Each header line takes the line width plus one byte, so two lines at 80 columns send 2 × 81 =
// 162 bytes and five lines at 40 columns send 5 × 41 = 205; three lines at 80 columns are rejected
// before anything is sent.
TEST_F(Setup, HeaderLinesFollowTheLineWidth) {
    setStatus(0);  // 80 columns
    EXPECT_EQ(setHeader(std::string("A\0B\0C\0\0\0", 8).c_str()), 0);
    EXPECT_TRUE(inputError());
    EXPECT_TRUE(sent(101).empty());
    ASSERT_EQ(setHeader(std::string("A\0B\0\0\0\0", 7).c_str()), 1);
    EXPECT_EQ(sent(101).at(0).size(), 162u);

    setStatus(kFortyColumns);
    ASSERT_EQ(setHeader(std::string("A\0B\0C\0D\0E\0", 10).c_str()), 1);
    EXPECT_EQ(sent(101).at(1).size(), 205u);
}

// The input is three terminated strings followed by one byte and four tail bytes; the answer lands
// in binary layout with the byte at 175 and the tail at 176.
TEST_F(Setup, InitialisationIsAnsweredUnscrambledAndFollowedByAPlainByteRequest) {
    const std::string input = std::string("EMPRESA\0CALLE 1\0RUC\0", 20) + "\x07\x01\x02\x03\x04";
    auto out = buffer(185);
    ASSERT_EQ(initFiscal(input.c_str(), out.data()), 1);
    EXPECT_EQ(std::string(out.data(), 7), "EMPRESA");
    EXPECT_EQ(out[175], 7);
    EXPECT_EQ(std::string(out.data() + 176, 4), std::string("\x01\x02\x03\x04", 4));
    const auto commands = sim_.commands();
    ASSERT_GE(commands.size(), 2u);
    // The last request is code 10 with a single zero byte, the same request the port opening uses
    // to set the scrambling byte to 0.
    EXPECT_EQ(commands.back().code, 10);
    EXPECT_EQ(commands.back().payload, Bytes{0});

    ASSERT_EQ(getInitInfo(out.data()), 1);
    const auto& config = istmora::libraryState().config;
    EXPECT_EQ(config.initialisation[0], 2);
    EXPECT_EQ(config.initialisation[2], 4);
}

// 101 characters leave no room for the terminator before the next field at 101, so the call
// reports an input error and command 96 is never sent.
TEST_F(Setup, OverlongInitialisationTextSendsNothing) {
    auto out = buffer(185);
    EXPECT_EQ(initFiscal(std::string(101, 'E').c_str(), out.data()), 0);
    EXPECT_TRUE(inputError());
    EXPECT_TRUE(sent(96).empty());
}

TEST_F(Setup, ConfigurationRoundTripAndTextModeSwitch) {
    // Twenty-three bytes: "CFG" first, byte 18 set to 1 to turn text mode on, and a four-byte
    // number in host order at 19.
    std::uint8_t config[23] = {'C', 'F', 'G'};
    config[18] = 1;
    const std::uint32_t number = 0x01020304;
    std::memcpy(config + 19, &number, 4);
    ASSERT_EQ(configSys(reinterpret_cast<const char*>(config)), 1);
    EXPECT_TRUE(istmora::libraryState().textMode);

    char out[25] = {};
    ASSERT_EQ(readConfig(out), 1);
    EXPECT_EQ(std::string(out, 3), "CFG");
    std::uint32_t readBack;
    std::memcpy(&readBack, out + 19, 4);
    EXPECT_EQ(readBack, number);

    char serial[42] = {};
    ASSERT_EQ(readSerNum(serial), 1);
    EXPECT_STREQ(serial, "SIM-ISTMORA-0000001");
}

// Each plain command: what it sends and whether a blocking status stops it.
struct PlainCommand {
    const char* name;
    std::function<int()> call;
    std::uint8_t code;
    Bytes payload;
    bool blocks;
};

class PlainCommands : public SimulatedPrinterTest {
protected:
    // The payloads show the conversions: LlenarMemoria sends its value low byte first, restartSys
    // most significant first, serializar keeps six characters, turns the next eight into seven
    // spaces and a zero, then keeps fourteen, and setMargins keeps only the low byte 0x12 of
    // 0x112.
    static std::vector<PlainCommand> commands() {
        return {
            {"printLF", [] { return printLF(3); }, 80, {3}, true},
            {"printFF", [] { return printFF(2); }, 81, {2}, true},
            {"printRT", [] { return printRT(1); }, 82, {1}, false},
            {"cutPaper", [] { return cutPaper(); }, 84, {}, true},
            {"openCD", [] { return openCD(); }, 85, {}, false},
            {"LlenarMemoria", [] { return LlenarMemoria(0x1234); }, 11, {0x34, 0x12}, true},
            {"restartSys", [] { return restartSys(0x01020304); }, 100, {1, 2, 3, 4}, false},
            {"test", [] { return test(); }, 104, {}, false},
            {"serializar", [] { return serializar("ABCDEFxxxxxxxx0123456789WXYZ"); }, 106,
             {'A', 'B', 'C', 'D', 'E', 'F', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0,
              '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'W', 'X', 'Y', 'Z'}, true},
            {"ConfigPage", [] { return ConfigPage("PAGE-LAYOUT13"); }, 107,
             {'P', 'A', 'G', 'E', '-', 'L', 'A', 'Y', 'O', 'U', 'T', '1', '3'}, false},
            {"setMargins", [] { return setMargins(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0x112); },
             90, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0x12}, false},
        };
    }
};

// Records are cleared between calls, so each command must appear exactly once with its own
// payload.
TEST_F(PlainCommands, SendTheirPayloadAndSucceed) {
    for (const auto& c : commands()) {
        sim_.clearRecords();
        EXPECT_EQ(c.call(), 1) << c.name;
        ASSERT_EQ(sent(c.code).size(), 1u) << c.name;
        EXPECT_EQ(sent(c.code)[0], c.payload) << c.name;
    }
}

// Under a blocking status a row marked blocks returns 0 and sends nothing; the other rows still
// send their command and succeed.
TEST_F(PlainCommands, BlockingStatusStopsOnlyThoseThatHonourIt) {
    setStatus(kBlocking);
    for (const auto& c : commands()) {
        sim_.clearRecords();
        EXPECT_EQ(c.call(), c.blocks ? 0 : 1) << c.name;
        EXPECT_EQ(sent(c.code).size(), c.blocks ? 0u : 1u) << c.name;
    }
}

// A result byte of 2 makes every command in the table return 0.
TEST_F(PlainCommands, RefusalIsFailure) {
    sim_.updatePrinter([](istmora_sim::PrinterState& p) { p.resultByte = 2; });
    for (const auto& c : commands()) EXPECT_EQ(c.call(), 0) << c.name;
}

// Both calls return 0 without sending any command to the printer.
TEST_F(PlainCommands, NotOfferedByThisPrinter) {
    EXPECT_EQ(setFooter(), 0);
    EXPECT_EQ(printBarCode(), 0);
    EXPECT_TRUE(sim_.commands().empty());
}

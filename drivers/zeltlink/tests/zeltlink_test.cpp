// zeltlink.so against the printer simulator on a pseudo-terminal, byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "loaded_library.h"
#include "printer_simulator.h"
#include "temporary_folder.h"
#include "zeltlink.h"

namespace {

using zelt_sim::answerWith;
using zelt_sim::Bytes;
using zelt_sim::Reply;
using namespace std::chrono_literals;

// SetUp points FISCAL_COM7 at the simulator, so port 7 reaches the pseudo-terminal.
constexpr unsigned short kPort = 7;
constexpr unsigned char kAck = 0x06, kBel = 0x07, kNak = 0x15;

struct Link {
  // Each member resolves an export with the header's type; a missing name throws while Link is
  // built.
  zelt_test::LoadedLibrary module{ZELTLINK_MODULE_PATH};
  decltype(&OpenSerialPort) open = ZELT_RESOLVE(module, OpenSerialPort);
  decltype(&CloseSerialPort) close = ZELT_RESOLVE(module, CloseSerialPort);
  decltype(&SetBreak) setBreak = ZELT_RESOLVE(module, SetBreak);
  decltype(&PurgeMessage) purge = ZELT_RESOLVE(module, PurgeMessage);
  decltype(&AddMessageField) addField = ZELT_RESOLVE(module, AddMessageField);
  decltype(&AddMessageFieldEx) addFieldEx = ZELT_RESOLVE(module, AddMessageFieldEx);
  decltype(&SendSerialMessage) send = ZELT_RESOLVE(module, SendSerialMessage);
  decltype(&ResendSerialMessage) resend = ZELT_RESOLVE(module, ResendSerialMessage);
  decltype(&GetCommunicationState) state = ZELT_RESOLVE(module, GetCommunicationState);
  decltype(&GetLastCommError) lastError = ZELT_RESOLVE(module, GetLastCommError);
  decltype(&GetMessageField) field = ZELT_RESOLVE(module, GetMessageField);
  decltype(&GetMessageFieldEx) fieldEx = ZELT_RESOLVE(module, GetMessageFieldEx);
  decltype(&GetFieldCounter) fieldCounter = ZELT_RESOLVE(module, GetFieldCounter);
  decltype(&GetSentFrame) sentFrame = ZELT_RESOLVE(module, GetSentFrame);
  decltype(&GetReceivedFrame) receivedFrame = ZELT_RESOLVE(module, GetReceivedFrame);
  decltype(&GetApiVersion) apiVersion = ZELT_RESOLVE(module, GetApiVersion);
  decltype(&CheckRegistryKeyExistance) registryKey = ZELT_RESOLVE(module, CheckRegistryKeyExistance);
};

// Loaded once per process: the module's state is process-wide by design.
Link& api() {
  // Function-local static: loaded on first use, shared by all tests, never unloaded.
  static Link loaded;
  return loaded;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

void addField(const Bytes& field) {
  api().addField(field.data(), static_cast<int>(field.size()));
}

void waitWhileRunning() {
  while (api().state() == ZELTLINK_STATE_RUNNING) std::this_thread::sleep_for(1ms);
}

// GetSentFrame or GetReceivedFrame, as bytes.
Bytes frameFrom(decltype(&GetSentFrame) read) {
  // 2100 bytes is more than any sent frame or answer can hold.
  Bytes frame(2100);
  int length = -1;
  EXPECT_EQ(read(frame.data(), &length), 0);
  frame.resize(static_cast<std::size_t>(length));
  return frame;
}

Bytes sentFrame() { return frameFrom(api().sentFrame); }
Bytes receivedFrame() { return frameFrom(api().receivedFrame); }

Bytes answerField(unsigned index, int expectedResult = 0) {
  Bytes field(2100);
  int length = -1;
  EXPECT_EQ(api().field(field.data(), &length, index), expectedResult) << "field " << index;
  // A failed lookup leaves length at -1, which becomes an empty field.
  field.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
  return field;
}

std::vector<std::string> logLines() {
  std::ifstream log("debug_dll.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// The text behind the time stamp of each log line.
std::vector<std::string> logTexts() {
  std::vector<std::string> texts;
  // The stamp ends with "-> ", so the text begins three characters after it.
  for (const std::string& line : logLines()) texts.push_back(line.substr(line.find("-> ") + 3));
  return texts;
}

// Each test runs in a folder of its own (the log lands there) with a printer on
// a fresh pseudo-terminal behind port 7.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A detached exchange from the previous test may still run; waiting and closing makes each
    // test start closed. Close on a closed port only returns PORT_CLOSED.
    waitWhileRunning();
    api().close();
    ::setenv("FISCAL_COM7", printer.devicePath().c_str(), 1);
  }
  void TearDown() override {
    waitWhileRunning();
    api().close();
  }

  void openPort() { ASSERT_EQ(api().open(kPort, 9600), ZELTLINK_OK); }

  // A whole exchange as a caller runs it; returns the last error.
  int exchange(const std::vector<Bytes>& fields) {
    // Purge starts a fresh message, clears the answer and logs the COMMAND BEGIN line.
    api().purge();
    for (const Bytes& field : fields) addField(field);
    EXPECT_EQ(api().send(), ZELTLINK_OK);
    waitWhileRunning();
    return api().lastError();
  }

  zelt_test::TemporaryFolder folder;
  // Members build in order: folder, then the directory change into it, then the printer. Teardown
  // runs backwards, so the old directory returns before the folder is removed.
  zelt_test::CurrentDirectory inFolder{folder.path()};
  zelt_sim::PrinterSimulator printer;
};

TEST_F(LinkTest, UnsupportedBaudRateIsRefusedWithoutLogging) {
  // Refused before any device or log is touched, even for port 1.
  EXPECT_EQ(api().open(1, 4800), ZELTLINK_BAUD_NOT_SUPPORTED);
  EXPECT_EQ(api().open(kPort, 4800), ZELTLINK_BAUD_NOT_SUPPORTED);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_CLOSED);
  EXPECT_FALSE(std::filesystem::exists("debug_dll.log"));
}

TEST_F(LinkTest, MissingDeviceLeavesThePortClosed) {
  ::setenv("FISCAL_COM7", (folder.path() / "no-such-tty").c_str(), 1);
  EXPECT_EQ(api().open(kPort, 9600), ZELTLINK_PORT_NOT_OPENED);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_CLOSED);
  // The open is logged before the device is tried, so a failed open leaves exactly this line.
  EXPECT_EQ(logTexts(), std::vector<std::string>{"OPEN PORT: COM7@9600"});
}

TEST_F(LinkTest, APortHeldByAnotherUserIsNotOpened) {
  int holder = ::open(printer.devicePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // The other descriptor's lock makes the non-blocking lock fail; once it is closed, the same open
  // succeeds.
  EXPECT_EQ(api().open(kPort, 9600), ZELTLINK_PORT_NOT_OPENED);
  ::close(holder);
  EXPECT_EQ(api().open(kPort, 9600), ZELTLINK_OK);
}

TEST_F(LinkTest, ANonTerminalDeviceCannotBeConfigured) {
  ::setenv("FISCAL_COM7", "/dev/null", 1);
  // /dev/null is not a tty, so claiming and configuring it fail.
  EXPECT_EQ(api().open(kPort, 19200), ZELTLINK_PORT_NOT_OPENED);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_CLOSED);
}

TEST_F(LinkTest, OpenTwiceKeepsTheFirstPortAndCloseTwiceSaysClosed) {
  openPort();
  EXPECT_EQ(api().state(), ZELTLINK_STATE_IDLE);
  // The second open is refused and the first port with its 9600 rate stays in use.
  EXPECT_EQ(api().open(kPort, 115200), ZELTLINK_PORT_ALREADY_OPEN);
  EXPECT_NE(api().setBreak(1), 0);
  EXPECT_NE(api().setBreak(0), 0);
  EXPECT_EQ(exchange({bytesOf("A")}), ZELTLINK_OK);
  EXPECT_EQ(api().close(), ZELTLINK_OK);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_CLOSED);
  EXPECT_EQ(api().close(), ZELTLINK_PORT_CLOSED);
}

TEST_F(LinkTest, ClosedPortRefusesToSendAndToBreak) {
  EXPECT_EQ(api().send(), ZELTLINK_PORT_CLOSED);
  EXPECT_EQ(api().resend(), ZELTLINK_PORT_CLOSED);
  // A closed port makes SetBreak return 0 rather than a status code.
  EXPECT_EQ(api().setBreak(1), 0);
  EXPECT_EQ(api().setBreak(0), 0);
}

TEST_F(LinkTest, FieldsAreFramedWithSeparatorsAndAnEndByte) {
  openPort();
  api().purge();
  addField({0x41});
  addField({});
  addField({0x42, 0x43});
  // Before sending, the frame still ends in a separator, and the empty field shows as two
  // separators in a row.
  EXPECT_EQ(sentFrame(), (Bytes{0x02, 0x41, 0x1C, 0x1C, 0x42, 0x43, 0x1C}));
  ASSERT_EQ(api().send(), ZELTLINK_OK);
  waitWhileRunning();
  Bytes expected{0x02, 0x41, 0x1C, 0x1C, 0x42, 0x43, 0x03};
  // Sending replaced the last separator with the end byte.
  EXPECT_EQ(sentFrame(), expected);
  EXPECT_EQ(printer.frames(), std::vector<Bytes>{expected});
}

// A cooked tty would echo, translate CR/LF and eat control characters.
TEST_F(LinkTest, EveryByteCrossesTheLineUnchangedBothWays) {
  openPort();
  // Control bytes and high bytes that a cooked line would echo, translate or act on.
  Bytes field{0x00, 0x0A, 0x0D, 0x04, 0x1A, 0x7F, 0x03, 0x08, 0x15, 0xFF, 0x80, 0x0A};
  Bytes answer{0x02, 0x0D, 0x0A, 0x7F, 0x04, 0x1A, 0x03, 0x1C, 0x00, 0x0A, 0x03, kAck};
  printer.queueReply(answerWith(answer));
  EXPECT_EQ(exchange({field}), ZELTLINK_OK);
  Bytes frame{0x02};
  frame.insert(frame.end(), field.begin(), field.end());
  frame.push_back(0x03);
  EXPECT_EQ(printer.receivedBytes(), frame) << "nothing echoed back, nothing translated";
  EXPECT_EQ(receivedFrame(), answer);
}

TEST_F(LinkTest, FieldsMayFillExactly2048Bytes) {
  openPort();
  api().purge();
  Bytes full(2048, 'A');
  EXPECT_EQ(api().addField(full.data(), 2048), ZELTLINK_OK);
  // After a 2048-byte field the position is 2050, so even one more byte does not fit.
  EXPECT_EQ(api().addField("B", 1), ZELTLINK_FIELD_TOO_LONG);
  EXPECT_EQ(api().addField("B", -1), ZELTLINK_FIELD_TOO_LONG);
  EXPECT_EQ(api().addField(nullptr, 1), ZELTLINK_FIELD_TOO_LONG);
  ASSERT_EQ(api().send(), ZELTLINK_OK);
  waitWhileRunning();
  EXPECT_EQ(api().lastError(), ZELTLINK_OK);
  Bytes expected{0x02};
  expected.insert(expected.end(), full.begin(), full.end());
  expected.push_back(0x03);
  EXPECT_EQ(printer.frames(), std::vector<Bytes>{expected});

  api().purge();
  Bytes tooLong(2049, 'A');
  EXPECT_EQ(api().addField(tooLong.data(), 2049), ZELTLINK_FIELD_TOO_LONG);
  // The refused field leaves the purged message empty.
  EXPECT_TRUE(sentFrame().empty());
}

TEST_F(LinkTest, ReopeningWithoutPurgeNeverOverrunsTheMessage) {
  api().purge();
  // Without a purge each open adds a start byte until 2048 are stored; later ones are dropped.
  for (int cycle = 0; cycle < 2100; ++cycle) {
    ASSERT_EQ(api().open(kPort, 9600), ZELTLINK_OK);
    api().close();
  }
  EXPECT_EQ(sentFrame().size(), 2048u);
  // The buffer is already full of start bytes, so no field fits.
  EXPECT_EQ(api().addField("A", 1), ZELTLINK_FIELD_TOO_LONG);
}

TEST_F(LinkTest, BusyPrinterIsAwaitedThenTheAnswerIsRead) {
  openPort();
  Bytes answer{0x02, 0x31, 0x1C, 0x32, 0x03, kAck};
  // BEL arrives at once and the answer 300 ms later; the link keeps reading after the BEL.
  printer.queueReply(Reply{{0ms, {kBel}}, {300ms, answer}});
  EXPECT_EQ(exchange({bytesOf("A")}), ZELTLINK_OK);
  EXPECT_EQ(receivedFrame(), answer);
  EXPECT_EQ(api().fieldCounter(), 2);
  EXPECT_EQ(answerField(1), Bytes{0x31});
  EXPECT_EQ(answerField(2), Bytes{0x32});
  answerField(3, ZELTLINK_NO_SUCH_FIELD);
  std::vector<std::string> texts = logTexts();
  std::vector<std::string> expectedTail{"data sent to printer:",     "<2>A<3>",
                                        "data received from printer:", "<7>",
                                        "data received from printer:", "<2>1<28>2<3><6>"};
  ASSERT_GE(texts.size(), expectedTail.size());
  // The BEL is logged as its own receive before the answer.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 6, texts.end()), expectedTail);
}

// One answer ending: what the simulator replies, and the last error and received bytes the link
// should report.
struct AnswerCase {
  const char* name;
  Reply reply;
  int expectedError;
  Bytes expectedReceived;
};

class AnswerEndings : public LinkTest, public ::testing::WithParamInterface<AnswerCase> {};

// Three of these wait out the second of silence that ends an answer.
INSTANTIATE_TEST_SUITE_P(
    Link, AnswerEndings,
    ::testing::Values(
        AnswerCase{"Ack", answerWith({0x02, 0x31, 0x03, kAck}), ZELTLINK_OK, {0x02, 0x31, 0x03, kAck}},
        AnswerCase{"Nak", answerWith({0x02, 0x31, 0x03, kNak}), ZELTLINK_NAK, {0x02, 0x31, 0x03, kNak}},
        AnswerCase{"BelAfterData", answerWith({0x02, 0x31, kBel}), ZELTLINK_ANSWER_INCOMPLETE,
                   {0x02, 0x31, kBel}},
        AnswerCase{"Silence", Reply{}, ZELTLINK_NO_ANSWER, {}},
        AnswerCase{"CutOff", answerWith({0x02, 0x31}), ZELTLINK_ANSWER_INCOMPLETE, {0x02, 0x31}},
        AnswerCase{"BelThenSilence", answerWith({kBel}), ZELTLINK_NO_ANSWER, {}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_P(AnswerEndings, LastErrorAndReceivedBytes) {
  openPort();
  printer.queueReply(GetParam().reply);
  // Each case sends the one-field frame and checks the outcome the reply leads to.
  EXPECT_EQ(exchange({bytesOf("A")}), GetParam().expectedError);
  EXPECT_EQ(receivedFrame(), GetParam().expectedReceived);
}

TEST_F(LinkTest, AnAnswerThatNeverEndsStopsAtTheBufferSize) {
  openPort();
  printer.queueReply(answerWith(Bytes(2100, 'A')));
  EXPECT_EQ(exchange({bytesOf("A")}), ZELTLINK_ANSWER_INCOMPLETE);
  // Reading stops at 2048 bytes, and a frame cut short this way counts as incomplete.
  EXPECT_EQ(receivedFrame(), Bytes(2048, 'A'));
}

TEST_F(LinkTest, FieldReadingNeedsBufferLengthAndIndex) {
  openPort();
  printer.queueReply(answerWith({0x02, 0x31, 0x03, kAck}));
  ASSERT_EQ(exchange({bytesOf("A")}), ZELTLINK_OK);
  char buffer[16];
  int length = 0;
  // Index 0 is refused because fields count from 1.
  EXPECT_EQ(api().field(buffer, &length, 0), ZELTLINK_MISSING_ARGUMENT);
  EXPECT_EQ(api().field(nullptr, &length, 1), ZELTLINK_MISSING_ARGUMENT);
  EXPECT_EQ(api().field(buffer, nullptr, 1), ZELTLINK_MISSING_ARGUMENT);
  EXPECT_EQ(answerField(1), Bytes{0x31});
  EXPECT_EQ(api().fieldCounter(), 1);
}

TEST_F(LinkTest, EmptyMessageTransmitsNothingAndKeepsTheLastError) {
  openPort();
  printer.queueReply(answerWith({kNak}));
  ASSERT_EQ(exchange({bytesOf("A")}), ZELTLINK_NAK);
  // After purge the message is empty, closeFrame yields 0, nothing is sent and the NAK stays as
  // last error.
  ASSERT_EQ(exchange({}), ZELTLINK_NAK);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_IDLE);
  // Gives any stray bytes time to reach the simulator before its input is checked.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(printer.receivedBytes(), (Bytes{0x02, 0x41, 0x03}));
  // The answer bytes are cleared but their old count stays.
  EXPECT_EQ(receivedFrame(), Bytes{0x00});
}

TEST_F(LinkTest, SendingAgainWithoutPurgeRepeatsTheFrame) {
  openPort();
  ASSERT_EQ(exchange({bytesOf("AB"), bytesOf("C")}), ZELTLINK_OK);
  // No purge in between, so the closed frame is sent again as it stands.
  ASSERT_EQ(api().send(), ZELTLINK_OK);
  waitWhileRunning();
  Bytes frame{0x02, 'A', 'B', 0x1C, 'C', 0x03};
  EXPECT_EQ(printer.frames(), (std::vector<Bytes>{frame, frame}));
}

TEST_F(LinkTest, ARunningExchangeRefusesAnotherAndResendTransmitsNothing) {
  openPort();
  // The ACK is held back 400 ms so the exchange is still running when the second send is tried.
  printer.queueReply(Reply{{400ms, {kAck}}});
  api().purge();
  addField(bytesOf("A"));
  ASSERT_EQ(api().send(), ZELTLINK_OK);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_RUNNING);
  EXPECT_EQ(api().send(), ZELTLINK_BUSY);
  EXPECT_EQ(api().resend(), ZELTLINK_BUSY);
  waitWhileRunning();
  EXPECT_EQ(api().lastError(), ZELTLINK_OK);
  // Resend now reports OK, but the pause below shows no second frame arrives.
  EXPECT_EQ(api().resend(), ZELTLINK_OK);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(printer.frames().size(), 1u);
}

TEST_F(LinkTest, ClosingDuringAnExchangeLetsItFinish) {
  openPort();
  printer.queueReply(Reply{{300ms, {0x02, 0x31, 0x03, kAck}}});
  api().purge();
  addField(bytesOf("A"));
  ASSERT_EQ(api().send(), ZELTLINK_OK);
  // The worker keeps its own duplicate descriptor, so the close does not cut the exchange short.
  EXPECT_EQ(api().close(), ZELTLINK_OK);
  EXPECT_EQ(api().state(), ZELTLINK_STATE_RUNNING);
  waitWhileRunning();
  // With busy cleared and the port closed, the state drops straight to CLOSED.
  EXPECT_EQ(api().state(), ZELTLINK_STATE_CLOSED);
  EXPECT_EQ(api().lastError(), ZELTLINK_OK);
  EXPECT_EQ(receivedFrame(), (Bytes{0x02, 0x31, 0x03, kAck}));
}

TEST_F(LinkTest, LogLinesCarryTheTimeAndEscapedBytes) {
  openPort();
  ASSERT_EQ(exchange({bytesOf("A")}), ZELTLINK_OK);
  std::vector<std::string> lines = logLines();
  // Six lines: open, command begin, the two sent lines and the two received lines.
  ASSERT_EQ(lines.size(), 6u);
  // Year, month, four-digit day, then hour to millisecond.
  std::regex stamp(R"(\d{4}\d{2}\d{4}-\d{2}\d{2}\d{2}\d{3}-> .*)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, stamp)) << line;
  std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  char date[16];
  // The day is printed with four digits, as the log format writes it.
  std::snprintf(date, sizeof date, "%04d%02d%04d", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  EXPECT_EQ(lines[0].substr(0, 10), date);
  EXPECT_EQ(logTexts(), (std::vector<std::string>{
                            "OPEN PORT: COM7@9600",
                            "********************** COMMAND BEGIN **********************",
                            "data sent to printer:", "<2>A<3>", "data received from printer:", "<6>"}));
}

TEST_F(LinkTest, LogCanBeMovedOrSwitchedOff) {
  std::string elsewhere = (folder.path() / "elsewhere.log").string();
  ::setenv("ZELTLINK_LOG", elsewhere.c_str(), 1);
  // Logged to the named file; the empty value below switches the next purge's line off.
  api().purge();
  ::setenv("ZELTLINK_LOG", "", 1);
  api().purge();
  ::unsetenv("ZELTLINK_LOG");
  // Neither purge wrote to the default file.
  EXPECT_FALSE(std::filesystem::exists("debug_dll.log"));
  std::ifstream moved(elsewhere);
  std::string line, extra;
  ASSERT_TRUE(std::getline(moved, line));
  EXPECT_NE(line.find("COMMAND BEGIN"), std::string::npos);
  // Only the first purge reached the moved log.
  EXPECT_FALSE(std::getline(moved, extra));
}

TEST_F(LinkTest, VersionRegistryAndUnusedEntries) {
  char version[64];
  // 22 is the count of characters written, without the terminator.
  EXPECT_EQ(api().apiVersion(version), 22);
  EXPECT_STREQ(version, "ZELTLINK.DLL v1.03.591");
  char registry[8] = "xxxxxxx";
  EXPECT_EQ(api().registryKey(registry), 0);
  // The buffer is left untouched.
  EXPECT_STREQ(registry, "xxxxxxx");
  // Both Ex entries return 0 whatever their arguments.
  EXPECT_EQ(api().addFieldEx(1, 2, 3, 4), 0);
  EXPECT_EQ(api().fieldEx(1, 2, 3, 4), 0);
}

}  // namespace

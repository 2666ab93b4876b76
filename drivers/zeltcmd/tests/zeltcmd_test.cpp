// libzeltcmd.so over the real zeltlink.so and the printer simulator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "printer_simulator.h"
#include "zeltcmd.h"
#include "zeltcmd_library.h"
#include "zeltlink.h"

namespace {

using zelt_sim::answerWith;
using zelt_sim::Bytes;
using zelt_sim::Reply;
using namespace std::chrono_literals;

// Port 3 is the one that SetUp points at the simulator through the FISCAL_COM3 variable.
constexpr unsigned short kPort = 3;
// Control bytes placed in simulated replies. The answer cases show what each does to the result: a
// closing kAck gives ZELTLINK_OK, and kNak gives ZELTLINK_NAK.
constexpr unsigned char kAck = 0x06, kBel = 0x07, kNak = 0x15;

// Loaded once per process, like a program loads it.
const zelt_test::LoadedLibrary& zeltcmd() {
  // A function-local static, so the library, and the link that its load-time constructor binds,
  // stay loaded for the whole test process.
  static zelt_test::ZeltcmdLibrary loaded(zelt_test::LinkInFolder::Present);
  return loaded.library();
}

// Looks an exported command up by name in the once-loaded library.
#define CMD(name) ZELT_RESOLVE(zeltcmd(), name)

// The string's bytes without a terminator, as they appear in an expected field.
Bytes text(const std::string& value) { return Bytes(value.begin(), value.end()); }

// 0x02, the fields separated by 0x1C, 0x03.
Bytes frame(std::initializer_list<Bytes> fields) {
  Bytes bytes{0x02};
  for (const Bytes& field : fields) {
    // A separator is added only once the frame holds more than its start byte, so it falls between
    // fields. For example, frame({{0x05, 0x01}, kNoWord}) is 0x02 0x05 0x01 0x1C 0x00 0x00 0x03.
    if (bytes.size() > 1) bytes.push_back(0x1C);
    bytes.insert(bytes.end(), field.begin(), field.end());
  }
  bytes.push_back(0x03);
  return bytes;
}

// The two zero bytes of the parameter word in coded requests that take no word.
const Bytes kNoWord{0x00, 0x00};

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zeltcmd();
    ::setenv("FISCAL_COM3", printer.devicePath().c_str(), 1);
    // Every test starts with port 3 open at 9600 on the simulator's pseudo-terminal, whose path
    // SetUp has just put in FISCAL_COM3.
    ASSERT_EQ(CMD(AbrirPuerto)(kPort, 9600), ZELTLINK_OK);
  }
  // Runs even when a test already closed the port; the second close then returns
  // ZELTLINK_PORT_CLOSED, which is ignored here.
  void TearDown() override { CMD(CerrarPuerto)(); }

  // An answer buffer filled with a marker, to see what a command wrote.
  static std::string untouchedAnswer() { return std::string(ZELTCMD_ANSWER_SIZE, 'x'); }

  // The pause gives bytes the link may have written time to reach the simulator before the check.
  // Bytes arriving after 100 ms would go unseen.
  void expectNothingOnTheLine() {
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(printer.receivedBytes().empty());
  }

  // Members are built in declaration order, so the folder exists before CurrentDirectory moves
  // into it. Files written to the working folder, such as debug_dll.log, therefore land in a fresh
  // folder for each test.
  zelt_test::TemporaryFolder folder;
  zelt_test::CurrentDirectory inFolder{folder.path()};
  zelt_sim::PrinterSimulator printer;
  // ZELTCMD_ANSWER_SIZE bytes of 'x', so any byte a command writes can be seen.
  std::string answer = untouchedAnswer();
};

// One command call and the exact bytes the simulator must record for it, with the start and end
// bytes included.
struct FrameCase {
  const char* command;
  std::function<int(char* answer)> run;
  Bytes expectedFrame;
};

TEST_F(CommandTest, EveryCommandSendsItsFrame) {
  const FrameCase cases[] = {
      {"ObtenerEstado", [](char* a) { return CMD(ObtenerEstado)(a); },
       {0x02, 0x00, 0x01, 0x1C, 0x00, 0x00, 0x03}},
      {"ObtenerCaracteristicasPc", [](char* a) { return CMD(ObtenerCaracteristicasPc)(a); },
       frame({{0x02, 0x0A}, kNoWord})},
      {"ObtenerDatosSerializacion", [](char* a) { return CMD(ObtenerDatosSerializacion)(a); },
       frame({{0x04, 0x02}, kNoWord})},
      {"ConfigurarFechaHora", [](char*) { return CMD(ConfigurarFechaHora)("010124", "1200"); },
       frame({{0x05, 0x01}, kNoWord, text("010124"), text("1200")})},
      {"ObtenerFechaHora", [](char* a) { return CMD(ObtenerFechaHora)(a); }, frame({{0x05, 0x02}, kNoWord})},
      {"ObtenerDatosFiscalizacion", [](char* a) { return CMD(ObtenerDatosFiscalizacion)(a); },
       frame({{0x05, 0x07}, kNoWord})},
      {"ConfigurarLineasEncabezado", [](char*) { return CMD(ConfigurarLineasEncabezado)(3, ""); },
       {0x02, 0x05, 0x08, 0x1C, 0x00, 0x00, 0x1C, 0x33, 0x1C, 0x03}},
      {"ObtenerLineasEncabezado", [](char* a) { return CMD(ObtenerLineasEncabezado)(12, a); },
       frame({{0x05, 0x09}, kNoWord, text("12")})},
      {"ConfigurarLineasCola", [](char*) { return CMD(ConfigurarLineasCola)(65535, "FIN"); },
       frame({{0x05, 0x0A}, kNoWord, text("65535"), text("FIN")})},
      {"ObtenerLineasCola", [](char* a) { return CMD(ObtenerLineasCola)(1, a); },
       frame({{0x05, 0x0B}, kNoWord, text("1")})},
      {"AvanzarPapel", [](char*) { return CMD(AvanzarPapel)(4); }, frame({{0x07, 0x01}, kNoWord, text("4")})},
      {"AbrirCajonDinero 1", [](char*) { return CMD(AbrirCajonDinero)(1); }, frame({{0x07, 0x07}, {0x00, 0x31}})},
      {"AbrirCajonDinero '1'", [](char*) { return CMD(AbrirCajonDinero)('1'); },
       frame({{0x07, 0x07}, {0x00, 0x31}})},
      {"AbrirCF kind 2 option 5", [](char* a) { return CMD(AbrirCF)(2, "a", "b", "c", "d", "e", "f", 7, 5, a); },
       frame({{0x0A, 0x01}, {0x01, 0x72}, text("007"), {}, text("a"), text("b"), text("c"), text("d"), text("e"),
              text("f")})},
      {"AbrirCF kind '0' option 9", [](char* a) { return CMD(AbrirCF)('0', "", "", "", "", "", "", 1234, 9, a); },
       frame({{0x0A, 0x01}, {0x00, 0x70}, text("1234"), {}, {}, {}, {}, {}, {}, {}})},
      {"ItemCF",
       [](char* a) {
         return CMD(ItemCF)(0x1234, "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11", -5, 100000, 65535, a);
       },
       frame({{0x0A, 0x02}, {0x12, 0x34}, text("t2"), text("t3"), text("t4"), text("t5"), text("t6"), text("t7"),
              text("t8"), text("t9"), text("t10"), text("t11"), text("-5"), text("100000"), text("65535")})},
      {"SubtotalCF", [](char* a) { return CMD(SubtotalCF)(77, a); }, frame({{0x0A, 0x03}, kNoWord})},
      {"DescuentoCF", [](char* a) { return CMD(DescuentoCF)(3, "DESC", 250, a); },
       frame({{0x43}, text("3"), text("DESC"), text("250")})},
      {"PagoCF", [](char* a) { return CMD(PagoCF)(1, 5, "EFECTIVO", 1500, a); },
       {0x02, 0x44, 0x1C, 0x31, 0x1C, 0x30, 0x35, 0x1C, 0x45, 0x46, 0x45, 0x43, 0x54, 0x49, 0x56, 0x4F, 0x1C, 0x31,
        0x35, 0x30, 0x30, 0x03}},
      {"CerrarCF", [](char* a) { return CMD(CerrarCF)(a); }, {0x02, 0x45, 0x03}},
      {"CancelarCF", [](char*) { return CMD(CancelarCF)(); }, frame({{0x46}})},
      {"ComentarioCF", [](char*) { return CMD(ComentarioCF)(""); }, {0x02, 0x4A, 0x1C, 0x03}},
      {"InformacionCF", [](char* a) { return CMD(InformacionCF)(a); }, frame({{0x4B}})},
      {"AbrirCNF", [](char*) { return CMD(AbrirCNF)(); }, {0x02, 0x60, 0x03}},
      {"LineaCNF", [](char*) { return CMD(LineaCNF)("HOLA"); }, frame({{0x61}, text("HOLA")})},
      {"CerrarCNF", [](char* a) { return CMD(CerrarCNF)(a); }, frame({{0x62}})},
      {"ReporteZ", [](char* a) { return CMD(ReporteZ)(a); }, frame({{0x70}})},
      {"ReporteX", [](char*) { return CMD(ReporteX)(); }, frame({{0x71}})},
      {"InformacionJornadaFiscal", [](char* a) { return CMD(InformacionJornadaFiscal)(a); }, frame({{0x72}})},
      {"IniciarReporteMfRangoFechas", [](char* a) { return CMD(IniciarReporteMfRangoFechas)(0, "010124", "311224", a); },
       frame({{0x74}, text("0"), text("010124"), text("311224")})},
      {"IniciarReporteMfRangoCierresZ", [](char* a) { return CMD(IniciarReporteMfRangoCierresZ)(1, 20, a); },
       frame({{0x75}, text("1"), text("20")})},
      {"ObtenerDatosReporteMf", [](char* a) { return CMD(ObtenerDatosReporteMf)(a); }, frame({{0x76}})},
      {"FinalizarReporteMf", [](char*) { return CMD(FinalizarReporteMf)(); }, frame({{0x77}})},
      {"IniciarReporteMaRangoFechas", [](char* a) { return CMD(IniciarReporteMaRangoFechas)("010124", "020124", 3, a); },
       frame({{0x78}, text("010124"), text("020124"), text("3")})},
      {"IniciarReporteMaRangoCierresZ", [](char* a) { return CMD(IniciarReporteMaRangoCierresZ)(1, 2, 3, a); },
       frame({{0x79}, text("1"), text("2"), text("3")})},
      {"ObtenerDatosReporteMa", [](char* a) { return CMD(ObtenerDatosReporteMa)(a); }, frame({{0x7A}})},
      {"FinalizarReporteMa", [](char*) { return CMD(FinalizarReporteMa)(); }, frame({{0x7B}})},
      {"IniciarLecturaMfRangoCierresZ", [](char* a) { return CMD(IniciarLecturaMfRangoCierresZ)(5, 6, a); },
       frame({{0xA0}, text("5"), text("6")})},
      {"IniciarLecturaMfRangoFechas", [](char* a) { return CMD(IniciarLecturaMfRangoFechas)('7', "a", "b", a); },
       frame({{0xA1}, text("7"), text("a"), text("b")})},
      {"ObtenerDatosLecturaMf", [](char* a) { return CMD(ObtenerDatosLecturaMf)(a); }, frame({{0xA2}})},
      {"IniciarLecturaMaRangoCierresZ", [](char* a) { return CMD(IniciarLecturaMaRangoCierresZ)(7, 8, a); },
       frame({{0xA3}, text("7"), text("8")})},
      {"IniciarLecturaMaRangoFechas", [](char* a) { return CMD(IniciarLecturaMaRangoFechas)("a", "b", a); },
       frame({{0xA4}, text("a"), text("b")})},
      {"ObtenerDatosMaestroMa", [](char* a) { return CMD(ObtenerDatosMaestroMa)(a); }, frame({{0xA5}})},
      {"ObtenerDatosDetalleMa", [](char* a) { return CMD(ObtenerDatosDetalleMa)(a); }, frame({{0xA6}})},
      {"FinalizarLecturaMf", [](char*) { return CMD(FinalizarLecturaMf)(); }, frame({{0xA7}})},
      {"FinalizarLecturaMa", [](char*) { return CMD(FinalizarLecturaMa)(); }, frame({{0xA7}})},
      {"BusquedaReimpresionMa", [](char* a) { return CMD(BusquedaReimpresionMa)(1, '2', -1, a); },
       frame({{0xA8}, text("1"), text("2"), text("-1")})},
  };
  // The frame count taken before each call proves that the call added exactly one frame. Only the
  // newest frame is then compared, and SCOPED_TRACE names the command in any failure.
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.command);
    std::size_t before = printer.frames().size();
    EXPECT_EQ(c.run(answer.data()), ZELTLINK_OK);
    std::vector<Bytes> frames = printer.frames();
    ASSERT_EQ(frames.size(), before + 1);
    EXPECT_EQ(frames.back(), c.expectedFrame);
  }
}

struct AnswerCase {
  const char* name;
  Reply reply;
  bool statusCommand;  // ObtenerEstado rather than CerrarCF
  int expectedResult;
  std::optional<std::string> expectedText;  // nothing: the buffer stays untouched
};

class AnswerHandling : public CommandTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each case is named after its name field. The same reply of 'A' and two blanks comes back as "A"
// through CerrarCF but as "A  " through ObtenerEstado, whose answer keeps trailing blanks.
INSTANTIATE_TEST_SUITE_P(
    Zeltcmd, AnswerHandling,
    ::testing::Values(
        AnswerCase{"FieldsKeepTheirSeparators", answerWith({0x02, 0x41, 0x1C, 0x42, 0x03, kAck}), false, 0,
                   std::string("A\x1C" "B")},
        AnswerCase{"StatusKeepsTrailingBlanks", answerWith({0x02, 0x41, 0x20, 0x20, 0x03, kAck}), true, 0,
                   std::string("A  ")},
        AnswerCase{"OthersTrimTrailingBlanks", answerWith({0x02, 0x41, 0x20, 0x20, 0x03, kAck}), false, 0,
                   std::string("A")},
        AnswerCase{"AllTrailingWhiteSpaceIsTrimmed",
                   answerWith({0x02, 0x41, 0x20, 0x42, 0x09, 0x0D, 0x0A, 0x0B, 0x0C, 0x20, 0x03, kAck}), false, 0,
                   std::string("A B")},
        AnswerCase{"AZeroByteCutsTheAnswer", answerWith({0x02, 0x41, 0x00, 0x42, 0x03, kAck}), false, 0,
                   std::string("A")},
        AnswerCase{"FramingBytesGoWhereverTheyStand", answerWith({0x02, 0x41, 0x03, 0x02, 0x20, 0x42, 0x03, 0x02, 0x03, kAck}),
                   true, 0, std::string("A B")},
        AnswerCase{"BusyPrinterThenAnswer", Reply{{0ms, {kBel}}, {200ms, {0x02, 0x4F, 0x4B, 0x03, kAck}}}, false, 0,
                   std::string("OK")},
        AnswerCase{"NakLeavesTheBufferAlone", answerWith({0x02, 0x41, 0x03, kNak}), false, ZELTLINK_NAK, std::nullopt},
        AnswerCase{"NoAckLeavesTheBufferAlone", answerWith({0x02, 0x41, kBel}), true, ZELTLINK_ANSWER_INCOMPLETE,
                   std::nullopt},
        AnswerCase{"SilenceLeavesTheBufferAlone", Reply{}, false, ZELTLINK_NO_ANSWER, std::nullopt}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_P(AnswerHandling, ResultAndAnswerText) {
  // The reply is queued before the command, so the simulator already holds it when the request
  // arrives.
  printer.queueReply(GetParam().reply);
  int result = GetParam().statusCommand ? CMD(ObtenerEstado)(answer.data()) : CMD(CerrarCF)(answer.data());
  EXPECT_EQ(result, GetParam().expectedResult);
  if (GetParam().expectedText) {
    const std::string& expected = *GetParam().expectedText;
    // The expected text plus its terminator must match, and the next byte must still be 'x'. For
    // "A", exactly two bytes are written: 'A' and '\0'.
    EXPECT_EQ(answer.substr(0, expected.size() + 1), expected + '\0');
    EXPECT_EQ(answer[expected.size() + 1], 'x');
  } else {
    // On a NAK, an answer without its ACK, or silence, the link reports an error, so copyAnswer
    // never runs and every byte stays 'x'.
    EXPECT_EQ(answer, untouchedAnswer());
  }
}

// A closed port makes SendSerialMessage fail, and that result is returned before any wait or copy.
// The buffer is untouched and nothing reaches the line, even for the empty-message command.
TEST_F(CommandTest, ClosedPortReturns3AndLeavesTheAnswerAlone) {
  ASSERT_EQ(CMD(CerrarPuerto)(), ZELTLINK_OK);
  EXPECT_EQ(CMD(CerrarPuerto)(), ZELTLINK_PORT_CLOSED);
  EXPECT_EQ(CMD(ObtenerEstado)(answer.data()), ZELTLINK_PORT_CLOSED);
  EXPECT_EQ(CMD(PagoCF)(1, 5, "EFECTIVO", 1500, answer.data()), ZELTLINK_PORT_CLOSED);
  EXPECT_EQ(CMD(ReporteX)(), ZELTLINK_PORT_CLOSED);
  EXPECT_EQ(CMD(ObtenerEstadoMecanismo)(answer.data()), ZELTLINK_PORT_CLOSED);
  EXPECT_EQ(answer, untouchedAnswer());
  expectNothingOnTheLine();
}

TEST_F(CommandTest, OpeningChecksTheBaudRateAndAnOpenPort) {
  ASSERT_EQ(CMD(CerrarPuerto)(), ZELTLINK_OK);
  std::filesystem::remove("debug_dll.log");
  // Removing the log first lets this check see only what the refused 4800 open leaves behind: no
  // debug_dll.log at all.
  EXPECT_EQ(CMD(AbrirPuerto)(kPort, 4800), ZELTLINK_BAUD_NOT_SUPPORTED);
  EXPECT_FALSE(std::filesystem::exists("debug_dll.log"));
  EXPECT_EQ(CMD(AbrirPuerto)(kPort, 57600), ZELTLINK_OK);
  // Opening again while the port is open is refused; the port stays open at 57600 for TearDown to
  // close.
  EXPECT_EQ(CMD(AbrirPuerto)(kPort, 9600), ZELTLINK_PORT_ALREADY_OPEN);
}

// 'J', a separator and the text share the 2048 bytes of one message.
TEST_F(CommandTest, TooLongALetterRequestIsRefusedWholeAndNothingIsSent) {
  // 'J', one separator and 2046 bytes fill the staging area's 2048 exactly. With 2047 bytes the
  // request is one byte over, so addField marks the message incomplete and SendSerialMessage is
  // never called.
  std::string longest(2046, 'L');
  std::string tooLong(2047, 'L');
  EXPECT_EQ(CMD(ComentarioCF)(tooLong.c_str()), ZELTLINK_FIELD_TOO_LONG);
  expectNothingOnTheLine();
  EXPECT_EQ(CMD(ComentarioCF)(longest.c_str()), ZELTLINK_OK);
  ASSERT_EQ(printer.frames().size(), 1u);
  EXPECT_EQ(printer.frames()[0], frame({{0x4A}, text(longest)}));
}

// Start byte, "05 08", "00 00", "3" and their separators take 9 bytes.
TEST_F(CommandTest, TooLongACodedRequestIsRefusedWholeAndNothingIsSent) {
  // The nine bytes named above plus 2039 make 2048. 2040 bytes still fit the staging area of their
  // own field, so that refusal comes from AddMessageField. 5000 bytes are already over the staging
  // area's 2048.
  std::string longest(2039, 'L');
  std::string tooLong(2040, 'L');
  EXPECT_EQ(CMD(ConfigurarLineasEncabezado)(3, tooLong.c_str()), ZELTLINK_FIELD_TOO_LONG);
  std::string hugeText(5000, 'L');
  EXPECT_EQ(CMD(ConfigurarLineasEncabezado)(3, hugeText.c_str()), ZELTLINK_FIELD_TOO_LONG);
  expectNothingOnTheLine();
  EXPECT_EQ(CMD(ConfigurarLineasEncabezado)(3, longest.c_str()), ZELTLINK_OK);
  ASSERT_EQ(printer.frames().size(), 1u);
  EXPECT_EQ(printer.frames()[0], frame({{0x05, 0x08}, kNoWord, text("3"), text(longest)}));
}

TEST_F(CommandTest, CommandsWithoutRequestRepeatTheLastResultAndSendNothing) {
  // A NAK for ReporteX becomes the link's last result, which the requestless commands after it
  // return. Because that result is not ZELTLINK_OK, LecturaMICR leaves the buffer alone.
  printer.queueReply(answerWith({kNak}));
  ASSERT_EQ(CMD(ReporteX)(), ZELTLINK_NAK);
  EXPECT_EQ(CMD(ExpulsarPapel)(), ZELTLINK_NAK);
  EXPECT_EQ(CMD(IniciarCargaPapel)(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), ZELTLINK_NAK);
  EXPECT_EQ(CMD(LecturaMICR)(0, answer.data()), ZELTLINK_NAK);
  EXPECT_EQ(answer, untouchedAnswer());

  printer.queueReply(answerWith({0x02, 0x41, 0x03, kAck}));
  ASSERT_EQ(CMD(CerrarCF)(answer.data()), ZELTLINK_OK);
  // The buffer is refilled with 'x', so the empty text written by ObtenerEstadoMecanismo can be
  // seen.
  answer = untouchedAnswer();
  EXPECT_EQ(CMD(ConfigurarFuente)(1, 2), ZELTLINK_OK);
  EXPECT_EQ(CMD(ObtenerEstadoMecanismo)(answer.data()), ZELTLINK_OK);
  // The repeated result is now ZELTLINK_OK, so copyAnswer runs and writes an empty text: a
  // terminator at answer[0], with answer[1] still 'x'.
  EXPECT_EQ(answer[0], '\0');
  EXPECT_EQ(answer[1], 'x');
  std::this_thread::sleep_for(100ms);
  // Only the two real requests, 'q' and 'E', reached the simulator; none of the empty-message
  // commands sent a byte.
  EXPECT_EQ(printer.receivedBytes(), (Bytes{0x02, 0x71, 0x03, 0x02, 0x45, 0x03}));
}

TEST_F(CommandTest, ApiVersionNamesThisLibrary) {
  char version[64];
  // sprintf returns the length of "ZELTCMD.DLL v1.00.214": 11 + 2 + 8 = 21 characters, from "%s
  // v%d.%02d.%d" with 1, 0 and 214.
  EXPECT_EQ(CMD(GetApiVersion)(version), 21);
  EXPECT_STREQ(version, "ZELTCMD.DLL v1.00.214");
}

}  // namespace

/*
 * Tests the behaviour switches read from the environment and from spooler-sim.ini: a printer
 * status, the close left out, a crash, a delay, and bad values. Each check ends with an ordinary
 * invoice numbered 00000001, which shows the switched runs used no number.
 */
#include <gtest/gtest.h>

#include "spooler_folder.h"

namespace {

class SwitchTest : public SpoolerFolderTest {};

TEST_F(SwitchTest, StatusSwitchIsAnsweredAndStopsPrinting) {
  const Environment paperOut = {{"TARNELKAV_SPOOLER_STATUS", "6"}};
  request({"<OBTENER_ESTADO_IMP>"}, paperOut);
  // Status 6 appears in the status query's field 2; under that status, printing requests are
  // refused with code 4.
  EXPECT_EQ(lastAnswerFields().at(2), "6");

  const struct {
    const char* what;
    Lines lines;
  } printing[] = {
      {"document", invoiceRequest()},
      {"X report", {"<REPORTE_X>"}},
      {"Z report", {"<REPORTE_Z>"}},
  };
  for (const auto& refused : printing) {
    SCOPED_TRACE(refused.what);
    EXPECT_EQ(request(refused.lines, paperOut).exitCode, 2);
    EXPECT_EQ(lastAnswerFields().at(0), "ERROR");
    EXPECT_EQ(lastAnswerFields().at(1), "4");
  }
  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

TEST_F(SwitchTest, OmitCloseCancelsTheDocumentWithoutItsClosingAnswer) {
  EXPECT_EQ(request(invoiceRequest(), {{"TARNELKAV_SPOOLER_OMIT_CLOSE", "1"}}).exitCode, 0);
  ASSERT_FALSE(answerLines().empty());
  // The run still exits 0, but the answers stop after the payment and the journal marks the
  // document as cancelled.
  EXPECT_EQ(answerLines().back(), "<PAGO_CF,0>");
  for (const auto& line : answerLines()) EXPECT_EQ(line.find("CERRAR_CF"), std::string::npos);
  EXPECT_CONTAINS_ALL(journal(), {"DOCUMENTO ANULADO"});

  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

TEST_F(SwitchTest, CrashEndsAbnormallyWithoutAnswerOrNumber) {
  const auto crashed = request(invoiceRequest(), {{"TARNELKAV_SPOOLER_CRASH", "1"}});
  // The comparison passes whether the child was killed (empty) or exited nonzero.
  EXPECT_NE(crashed.exitCode, std::optional<int>(0));
  EXPECT_FALSE(hasAnswer());

  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

TEST_F(SwitchTest, HangDelaysTheAnswer) {
  const auto slow = request({"<OBTENER_SERIAL>"}, {{"TARNELKAV_SPOOLER_HANG_MS", "300"}});
  EXPECT_EQ(slow.exitCode, 0);
  // elapsed is measured by run from fork to waitpid, so it includes the delay.
  EXPECT_GE(slow.elapsed.count(), 300);
  EXPECT_EQ(lastAnswerFields().at(2), "SIM0000000001");
}

TEST_F(SwitchTest, SettingsFileWorksAndTheEnvironmentOverridesIt) {
  // The test expects # comment lines, keys in any case and spaces around = to be accepted.
  writeFile("spooler-sim.ini", "# tried by hand\r\nstatus = 3\r\nDATE=01022025\r\n");
  request({"<OBTENER_ESTADO_IMP>"});
  EXPECT_EQ(lastAnswerFields().at(2), "3");
  request({"<OBTENER_ESTADO_IMP>"}, {{"TARNELKAV_SPOOLER_STATUS", "0"}});
  EXPECT_EQ(lastAnswerFields().at(2), "0");
  // The test environment fixes the date, so the file's date only shows without it.
  request({"<OBTENER_FECHA_HORA>"}, {{"TARNELKAV_SPOOLER_DATE", ""}});
  EXPECT_EQ(lastAnswerFields().at(2), "01022025");
}

TEST_F(SwitchTest, BadSwitchesAreSetupErrors) {
  const struct {
    const char* what;
    const char* settings;
    Environment environment;
  } cases[] = {
      {"status not a number", "", {{"TARNELKAV_SPOOLER_STATUS", "paper"}}},
      {"crash not 0 or 1", "", {{"TARNELKAV_SPOOLER_CRASH", "yes"}}},
      {"impossible date", "", {{"TARNELKAV_SPOOLER_DATE", "31022024"}}},
      {"unknown setting in the file", "PAPER=0\n", {}},
      {"line without a value", "STATUS\n", {}},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    // Each case replaces the settings file; the environment cases leave it empty.
    writeFile("spooler-sim.ini", bad.settings);
    // Bad switches from either source end the run with exit 1 and no answer.
    EXPECT_EQ(request({"<OBTENER_ESTADO_IMP>"}, bad.environment).exitCode, 1);
    EXPECT_FALSE(hasAnswer());
  }
}

}  // namespace

/*
 * Tests how a run fails before it handles a request: an unusable config.dat, a missing request
 * file, a damaged state file, and the debug switch with the family label in the journal.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "spooler_folder.h"

namespace {

class SetupTest : public SpoolerFolderTest {};

TEST_F(SetupTest, MissingOrMalformedConfigAnswersNothing) {
  const struct {
    const char* what;
    std::optional<std::string> config;
  } cases[] = {
      {"missing", std::nullopt},
      {"two lines", "<COM3>\r\n<INFILE.TXT>\r\n"},
      {"port without brackets", "COM3\r\n<INFILE.TXT>\r\n<DEBUG,N>\r\n"},
      {"unknown debug switch", "<COM3>\r\n<INFILE.TXT>\r\n<DEBUG,X>\r\n"},
      {"request name with a path", "<COM3>\r\n<../INFILE.TXT>\r\n<DEBUG,N>\r\n"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    // The file is removed first so the missing case really has no config; the others write their
    // own.
    std::filesystem::remove(path("config.dat"));
    if (bad.config) writeFile("config.dat", *bad.config);
    // Each of these cases exits with 1 and writes no answer file, yet the journal still records
    // the cause.
    EXPECT_EQ(request({"<OBTENER_ESTADO_IMP>"}).exitCode, 1);
    EXPECT_FALSE(hasAnswer());
  }
  EXPECT_CONTAINS_ALL(journal(), {"ERROR: cannot read config.dat", "config.dat is malformed"});
}

TEST_F(SetupTest, MissingRequestFileIsRefused) {
  // No request file was written, so the run is refused with an answer carrying code 6.
  EXPECT_EQ(run().exitCode, 2);
  EXPECT_EQ(lastAnswerFields().at(0), "ERROR");
  EXPECT_EQ(lastAnswerFields().at(1), "6");
}

TEST_F(SetupTest, DamagedStateIsNeitherUsedNorOverwritten) {
  const std::string damaged = "invoice.last_number=12x\n";
  writeFile("spooler-sim.state", damaged);
  EXPECT_EQ(request(invoiceRequest()).exitCode, 1);
  EXPECT_FALSE(hasAnswer());
  // The damaged bytes must stay exactly as written.
  EXPECT_EQ(readFile("spooler-sim.state"), damaged);
}

TEST_F(SetupTest, DebugSwitchAndFamilyLabelTheJournal) {
  writeFile("config.dat", "<COM7>\r\n<INFILE.TXT>\r\n<DEBUG,S>\r\n");
  writeRequest({"<OBTENER_SERIAL>"});
  // The arguments after the program name give the family label; debug S copies the request and the
  // answer into the journal.
  run({}, {"--family", "tarnel"});
  EXPECT_CONTAINS_ALL(journal(), {"tarnel  puerto COM7", "Solicitud:\n  <OBTENER_SERIAL>",
                                  "Respuesta:\n  <OBTENER_SERIAL,0,SIM0000000001>"});
}

}  // namespace

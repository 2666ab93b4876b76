/*
 * Tests single-record requests: queries answer in field 2, the status answer lists the last
 * numbers, reprints copy stored documents, and X and Z reports show and close the day's counts.
 * Documents are requested first so that numbers and totals are in the state.
 */
#include <gtest/gtest.h>

#include "spooler_folder.h"

namespace {

class QueryAndReportTest : public SpoolerFolderTest {};

TEST_F(QueryAndReportTest, QueriesAnswerTheirValueInFieldTwo) {
  const struct {
    const char* record;
    const char* value;
  } cases[] = {
      {"<OBTENER_ESTADO_IMP>", "0"},  // then the registration number and the three last numbers
      {"<OBTENER_FECHA_HORA>", "15032024"},
      {"<OBTENER_SERIAL>", "SIM0000000001"},
  };
  for (const auto& query : cases) {
    SCOPED_TRACE(query.record);
    // Each query request is one record and gets one answer line, with 0 in field 1.
    EXPECT_EQ(request({query.record}).exitCode, 0);
    ASSERT_EQ(answerLines().size(), 1u);
    ASSERT_GE(lastAnswerFields().size(), 3u);
    EXPECT_EQ(lastAnswerFields()[2], query.value);
  }
}

TEST_F(QueryAndReportTest, StatusAnswerCarriesTheLastNumbers) {
  request(invoiceRequest());
  request(invoiceRequest());
  request(creditNoteRequest());
  request({"<OBTENER_ESTADO_IMP>"});
  // The last numbers come in the order invoice, credit note, debit note: two invoices, one credit
  // note, no debit note.
  EXPECT_EQ(answerLines(), Lines({"<OBTENER_ESTADO_IMP,0,0,SIM0000000001,00000002,00000001,00000000>"}));
}

TEST_F(QueryAndReportTest, RegistrationNumberComesFromTheState) {
  // A registration_number in the state replaces SIM0000000001 in both the query and the closing
  // answer.
  writeFile("spooler-sim.state", "registration_number=ABC1234567890\n");
  request({"<OBTENER_SERIAL>"});
  EXPECT_EQ(lastAnswerFields().at(2), "ABC1234567890");
  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(2), "ABC1234567890");
}

TEST_F(QueryAndReportTest, ReprintPrintsACopyOfTheStoredDocument) {
  request(invoiceRequest());
  request(creditNoteRequest());

  EXPECT_EQ(request({"<BUSQUEDA_REIMPRESION,1,0,00000001>"}).exitCode, 0);
  EXPECT_EQ(answerLines(), Lines({"<BUSQUEDA_REIMPRESION,0,0,00000001>"}));
  const std::string printed = journal();
  // rfind finds the copy printed last, not the original invoice; the item is then searched for
  // from the copy onward.
  const auto copy = printed.rfind("COPIA\nFACTURA No. 00000001");
  ASSERT_NE(copy, std::string::npos) << printed;
  EXPECT_NE(printed.find("TORNILLO DE ACERO", copy), std::string::npos);

  const struct {
    const char* record;
    const char* why;
  } missing[] = {
      {"<BUSQUEDA_REIMPRESION,1,0,00000002>", "invoice not printed yet"},
      {"<BUSQUEDA_REIMPRESION,1,2,00000001>", "no debit note printed"},
  };
  for (const auto& reprint : missing) {
    SCOPED_TRACE(reprint.why);
    EXPECT_EQ(request({reprint.record}).exitCode, 2);
    EXPECT_EQ(lastAnswerFields().at(0), "ERROR");
    // Both missing documents are refused with code 5.
    EXPECT_EQ(lastAnswerFields().at(1), "5");
  }
}

TEST_F(QueryAndReportTest, ZReportClosesTheDayThatTheXReportShows) {
  request(invoiceRequest());
  request(invoiceRequest());
  request(creditNoteRequest());

  EXPECT_EQ(request({"<REPORTE_X>"}).exitCode, 0);
  EXPECT_EQ(answerLines(), Lines({"<REPORTE_X,0>"}));
  // Two invoices of 25.00 each give 50.00; the credit note gives 25.00.
  EXPECT_CONTAINS_ALL(journal(), {"REPORTE X", "FACTURA: 2 (ultimo 00000002)", "50.00",
                                  "NOTA DE CREDITO: 1 (ultimo 00000001)", "25.00"});

  request({"<REPORTE_Z>"});
  EXPECT_EQ(answerLines(), Lines({"<REPORTE_Z,0,0001>"}));
  request({"<REPORTE_Z>"});
  EXPECT_EQ(answerLines(), Lines({"<REPORTE_Z,0,0002>"}));
  const std::string printed = journal();
  const auto secondZ = printed.find("REPORTE Z No. 0002");
  ASSERT_NE(secondZ, std::string::npos);
  // After the first Z the day's invoice count is 0, but the last number stays 00000002.
  EXPECT_NE(printed.find("FACTURA: 0 (ultimo 00000002)", secondZ), std::string::npos);

  // Closing the day does not restart the numbers.
  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000003");
}

}  // namespace

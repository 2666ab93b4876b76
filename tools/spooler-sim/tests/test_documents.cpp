/*
 * Tests document requests run through the real program: one answer per record, separate numbering
 * per document kind kept between runs, journal printing, amount and tax arithmetic with half-up
 * rounding, and refusals. Each test starts in a fresh folder, so every series begins at 00000001.
 */
#include <gtest/gtest.h>

#include "spooler_folder.h"

namespace {

class DocumentRequestTest : public SpoolerFolderTest {};

TEST_F(DocumentRequestTest, InvoiceIsNumberedAnsweredLastAndPrintedToTheJournal) {
  const auto first = request(invoiceRequest());
  EXPECT_EQ(first.exitCode, 0);
  // The subtotal answer carries the amount in cents, 2500 for 2.000 x 12.50. The closing answer
  // adds the registration number and the new document number.
  EXPECT_EQ(answerLines(), Lines({"<ABRIR_CF,0>", "<ITEM_CF,0>", "<SUBTOTAL_CF,0,2500>",
                                   "<PAGO_CF,0>", "<CERRAR_CF,0,SIM0000000001,00000001>"}));
  EXPECT_EQ(lastAnswerFields(), Lines({"CERRAR_CF", "0", "SIM0000000001", "00000001"}));
  EXPECT_CONTAINS_ALL(journal(), {"FACTURA No. 00000001", "15/03/2024",
                                  "Cliente: CLIENTE DE PRUEBA", "RUC/Cedula: 8-123-456  DV: 00",
                                  "TORNILLO DE ACERO", "2.000 x 12.50  A-100", "25.00",
                                  "PAGO 00 TERMINO: 30DIAS", "15.50", "FIN FACTURA No. 00000001"});

  // The counter is kept between runs.
  request(invoiceRequest());
  // The second run sees the counter that the first run saved in the folder.
  EXPECT_EQ(lastAnswerFields().at(3), "00000002");
}

// Two invoices bring the invoice series to 2, while credit notes and debit notes each start at 1;
// the third invoice then continues at 3.
TEST_F(DocumentRequestTest, EachDocumentKindHasItsOwnSeries) {
  request(invoiceRequest());
  request(invoiceRequest());
  request(creditNoteRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
  EXPECT_CONTAINS_ALL(journal(), {"NOTA DE CREDITO No. 00000001",
                                  "Factura de referencia: 0000153 del 15/03/2024",
                                  "Impresora de referencia: ABC1234567890"});

  auto debitNote = creditNoteRequest();
  // The first ",1," in the credit-note opening is its kind field, so this makes kind 2.
  debitNote.front().replace(debitNote.front().find(",1,"), 3, ",2,");
  request(debitNote);
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");

  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000003");
}

TEST_F(DocumentRequestTest, DiscountsTextsAndSeveralPaymentsArePrintedInOrder) {
  request({"<ABRIR_CF,0,0001,0001,CLIENTE DE PRUEBA,8-123-456,77,,,,1>",
           "<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>",
           "<ITEM_CF,2,TORNILLO DE ACERO,A-100     ,1000,,250,1>",
           "<TEXTO_CF,CONTINUACION, CON COMA>",
           "<ITEM_CF,0,ARANDELA,B-7       ,1500,,333,0>",
           "<ITEM_CF,2,ARANDELA,B-7       ,1000,,0,0>",
           "<SUBTOTAL_CF,1>",
           "<PAGO_CF,1,02,,2000>",
           "<PAGO_CF,1,00,,1000>",
           "<TEXTO_CF,OBSERVACION->",
           "<CERRAR_CF>"});
  // 2 x 12.50 - 2.50 + 1.5 x 3.33 (4.995, half up) - 0.00 = 27.50
  EXPECT_EQ(answerLines().at(6), "<SUBTOTAL_CF,0,2750>");
  const std::string printed = journal();
  // A comma inside the text record stays part of the printed text. The test expects OBSERVACION-
  // to print without its hyphen, and the second discount of 0.00 to leave 4.995 rounded to 5.00.
  EXPECT_CONTAINS_ALL(printed, {"DESCUENTO TORNILLO DE ACERO", "-2.50", "CONTINUACION, CON COMA\n",
                                "5.00", "27.50", "OBSERVACION\n", "DV: 77"});
  EXPECT_LT(printed.find("DESCUENTO"), printed.find("CONTINUACION"));
  EXPECT_LT(printed.find("PAGO 02"), printed.find("PAGO 00"));
  EXPECT_LT(printed.find("PAGO 00"), printed.find("OBSERVACION"));
}

TEST_F(DocumentRequestTest, TaxIsTheRateOfEachCodeOnItsItemsAfterTheirDiscounts) {
  request({"<ABRIR_CF,0,0001,0001,CLIENTE DE PRUEBA,8-123-456,77,,,,1>",
           "<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>",
           "<ITEM_CF,2,TORNILLO DE ACERO,A-100     ,1000,,250,1>",
           "<ITEM_CF,0,CLAVO,C-1       ,1000,,5,2>",
           "<ITEM_CF,0,TUERCA,C-2       ,1000,,10,3>",
           "<ITEM_CF,0,LIBRO,C-3       ,1000,,100,0>",
           "<SUBTOTAL_CF,1>",
           "<PAGO_CF,1,00,,2526>",
           "<CERRAR_CF>"});
  // 25.00 - 2.50 + 0.05 + 0.10 + 1.00 = 23.65. The LIBRO item with code 0 adds no tax.
  EXPECT_EQ(answerLines().at(6), "<SUBTOTAL_CF,0,2365>");
  // 7 % of 22.50 is 1.575, 10 % of 0.05 is 0.005, 15 % of 0.10 is 0.015: each half up.
  const auto paperLine = [](const std::string& left, const std::string& right) {
    // Builds one 48-column paper line with the label on the left and the amount on the right; it
    // assumes both fit. The three lines must appear one after another.
    return left + std::string(48 - left.size() - right.size(), ' ') + right + "\n";
  };
  // 1.58 + 0.01 + 0.02 = 1.61, and 23.65 + 1.61 = 25.26, which the payment 2526 covers exactly.
  EXPECT_CONTAINS_ALL(journal(), {paperLine("SUBTOTAL", "23.65") + paperLine("IMPUESTO", "1.61") +
                                  paperLine("TOTAL", "25.26")});
}

struct MalformedCase {
  const char* name;
  std::vector<std::string> lines;
};

// The worked invoice indexes are 0 opening, 1 item, 2 subtotal, 3 payment and 4 closing.
std::vector<std::string> invoiceWith(std::size_t index, const std::string& line) {
  auto lines = invoiceRequest();
  lines.at(index) = line;
  return lines;
}

std::vector<std::string> invoiceWithout(std::size_t index) {
  auto lines = invoiceRequest();
  lines.erase(lines.begin() + static_cast<long>(index));
  return lines;
}

std::vector<std::string> invoiceInserting(std::size_t index, const std::string& line) {
  auto lines = invoiceRequest();
  lines.insert(lines.begin() + static_cast<long>(index), line);
  return lines;
}

TEST_F(DocumentRequestTest, DiscountMayPassItsItemByARoundingCentButNotTheDocument) {
  // 3 x 1.004 is 3.01 to the application but 3 x 1.00 here.
  EXPECT_EQ(request(invoiceInserting(2, "<ITEM_CF,2,TORNILLO DE ACERO,A-100     ,1000,,2501,1>"))
                .exitCode,
            2);
  request({"<ABRIR_CF,0,0001,0001,CLIENTE DE PRUEBA,8-123-456,00,,,,1>",
           "<ITEM_CF,0,CLAVO,C-1       ,3000,,100,1>",
           "<ITEM_CF,2,CLAVO,C-1       ,1000,,301,1>",
           "<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>",
           "<SUBTOTAL_CF,1>",
           "<PAGO_CF,1,00,,2499>",
           "<CERRAR_CF>"});
  // 3.00 - 3.01 + 25.00 = 24.99. The cent over the item is allowed because the document stays
  // positive.
  EXPECT_EQ(answerLines().at(4), "<SUBTOTAL_CF,0,2499>");
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

// Every case must be refused with exit 2 and a single ERROR line. The final invoice still gets
// 00000001, which shows that no refusal used up a number.
TEST_F(DocumentRequestTest, MalformedRequestsAreRefusedWithoutUsingANumber) {
  const std::vector<MalformedCase> cases = {
      {"no closing record", invoiceWithout(4)},
      {"no opening record", invoiceWithout(0)},
      {"no subtotal", invoiceWithout(2)},
      {"no payment", invoiceWithout(3)},
      {"item after the subtotal",
       invoiceInserting(3, "<ITEM_CF,0,TUERCA,A-101     ,1000,,100,1>")},
      {"payment before the subtotal", invoiceInserting(1, "<PAGO_CF,1,00,,1550>")},
      {"nested opening record", invoiceInserting(1, invoiceRequest().front())},
      {"query inside a document", invoiceInserting(1, "<OBTENER_SERIAL>")},
      {"closing record with a field", invoiceWith(4, "<CERRAR_CF,1>")},
      {"item with six fields", invoiceWith(1, "<ITEM_CF,0,TORNILLO DE ACERO,A-100,2000,1250,1>")},
      {"item type 1", invoiceWith(1, "<ITEM_CF,1,TORNILLO DE ACERO,A-100     ,2000,,1250,1>")},
      {"quantity not a number", invoiceWith(1, "<ITEM_CF,0,TORNILLO,A-100     ,2.000,,1250,1>")},
      {"zero price", invoiceWith(1, "<ITEM_CF,0,TORNILLO,A-100     ,2000,,0,1>")},
      {"tax code 4", invoiceWith(1, "<ITEM_CF,0,TORNILLO,A-100     ,2000,,1250,4>")},
      {"empty description", invoiceWith(1, "<ITEM_CF,0,  ,A-100     ,2000,,1250,1>")},
      {"discount first", invoiceInserting(1, "<ITEM_CF,2,TORNILLO,A-100     ,1000,,100,1>")},
      {"document kind 3",
       invoiceWith(0, "<ABRIR_CF,3,0001,0001,CLIENTE DE PRUEBA,8-123-456,00,,,,1>")},
      {"invoice with a reference",
       invoiceWith(0, "<ABRIR_CF,0,0001,0001,CLIENTE,8-123-456,00,0000153,15032024,ABC1234567890,1>")},
      {"credit note without a reference",
       invoiceWith(0, "<ABRIR_CF,1,0001,0001,CLIENTE DE PRUEBA,8-123-456,00,,,,1>")},
      {"credit note with an impossible date",
       invoiceWith(0, "<ABRIR_CF,1,0001,0001,CLIENTE,8-123-456,00,0000153,30022024,ABC1234567890,1>")},
      {"credit note with a short registration number",
       invoiceWith(0, "<ABRIR_CF,1,0001,0001,CLIENTE,8-123-456,00,0000153,15032024,ABC123,1>")},
      {"blank customer", invoiceWith(0, "<ABRIR_CF,0,0001,0001, ,8-123-456,00,,,,1>")},
      {"payment amount not a number", invoiceWith(3, "<PAGO_CF,1,00,TERMINO: 30DIAS,15.50>")},
      {"payment without a code", invoiceWith(3, "<PAGO_CF,1,TERMINO: 30DIAS,1550>")},
      {"line without brackets", invoiceWith(2, "SUBTOTAL_CF,1")},
      {"unknown tag", invoiceWith(2, "<SUBTOTAL,1>")},
      {"text record outside a document", {"<TEXTO_CF,HOLA>"}},
      {"reprint number of 7 digits", {"<BUSQUEDA_REIMPRESION,1,0,0000001>"}},
      {"empty request file", {}},
  };
  for (const auto& malformed : cases) {
    SCOPED_TRACE(malformed.name);
    const auto result = request(malformed.lines);
    EXPECT_EQ(result.exitCode, 2);
    // An ASSERT inside the loop ends the whole test at the first failing case; SCOPED_TRACE names
    // that case.
    ASSERT_EQ(answerLines().size(), 1u);
    // rfind with position 0 checks that the line starts with the prefix.
    EXPECT_EQ(answerLines().back().rfind("<ERROR,", 0), 0u) << answerLines().back();
    EXPECT_EQ(answerLines().back().find("CERRAR_CF"), std::string::npos) << answerLines().back();
  }
  EXPECT_CONTAINS_ALL(journal(), {"SOLICITUD RECHAZADA"});
  EXPECT_EQ(journal().find("FACTURA No."), std::string::npos);

  request(invoiceRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

TEST_F(DocumentRequestTest, RefusalNamesTheLineAndTheReason) {
  request(invoiceWith(1, "<ITEM_CF,0,TORNILLO,A-100     ,abc,,1250,1>"));
  EXPECT_EQ(lastAnswerFields(),
            Lines({"ERROR", "2", "line 2: quantity must be 1 to 9 digits; found 'abc'"}));
}

TEST_F(DocumentRequestTest, UsedUpSeriesIsRefusedAndTheOthersGoOn) {
  // The state file holds key=value lines. At 99999999 the eight-digit invoice series has no next
  // number, and the refusal carries code 7.
  writeFile("spooler-sim.state", "invoice.last_number=99999999\n");
  EXPECT_EQ(request(invoiceRequest()).exitCode, 2);
  EXPECT_EQ(lastAnswerFields().at(1), "7");
  request(creditNoteRequest());
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

TEST_F(DocumentRequestTest, WindowsTextReachesTheJournalAsUtf8) {
  // 0xBA is the ordinal sign, 0xD1 the capital N with tilde.
  request(invoiceInserting(3, "<TEXTO_CF,A MENOS DE 27\xBA C O 80\xBA F - ESPA\xD1" "A>"));
  EXPECT_EQ(lastAnswerFields().at(0), "CERRAR_CF");
  EXPECT_CONTAINS_ALL(journal(), {"A MENOS DE 27\u00BA C O 80\u00BA F - ESPA\u00D1" "A\n"});
}

TEST_F(DocumentRequestTest, RequestUnderTheConfiguredNameIsAcceptedToo) {
  // writeRequest defaults to INFILE.txt; here the exact name from config.dat is used.
  writeRequest(invoiceRequest(), "INFILE.TXT");
  run();
  EXPECT_EQ(lastAnswerFields().at(3), "00000001");
}

}  // namespace

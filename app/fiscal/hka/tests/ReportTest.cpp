/*
 * Checks memory reports, X and Z reports and document copies through S1 and the journal. Reports
 * are non-fiscal documents that advance fields 61 and 69. Z closes the day, resetting its totals
 * while the numbering goes on. A copy is accepted only for a range of issued documents.
 */
#include "VirtualPrinterFixture.h"

namespace fiscal::testing {
namespace {

using ReportTest = VirtualPrinterTest;

TEST_F(ReportTest, MemoryReportsAreAcceptedAndCountAsNonFiscalDocuments)
{
    hka::VirtualHkaState issued;
    issued.lastCreditNote = 120;
    // A last credit note of 120 makes the credit-note copy range ending at 120 valid.
    storeState(issued);
    const std::pair<std::string, std::string> reports[] = {
        {"I2M010324310324", "Resumen Mensual"},
        {"I2A010324010324", "Reporte Detallado"},
        {"I3A000012000015", "DEL 000012 AL 000015"},
        {"I3S000001000001", "Resumen de Totales"},
        {"RC00001000000120", "COPIA DE NOTA DE CREDITO DEL 00000100 AL 00000120"},
        {"Rc00103240020324", "DEL 01/03/2024 AL 02/03/2024"},
        {"RX00000010000005", "Reporte X"},
        {"R*00000010000002", "Todos los Documentos"},
        {"R@00103240310324", "Todos los Documentos"},
        {"Rr00103240020324", "Ram Clear"},
        {"Rw00000010000002", "Copias"},
        {"RU00000000000000", "Ultimo Documento"},
        {"RK8-123-456", "8-123-456"},
        {"E", "ESTADO DE LA MEMORIA"},
    };
    int count = 0;
    for (const auto& [command, shown] : reports) {
        SCOPED_TRACE(command);
        ASSERT_EQ(send(command), 0);
        ++count;
        auto answer = s1();
        // UltimoDoctoNoFiscal and NumDoctosNoFiscal both advance by one per report.
        EXPECT_EQ(std::stoi(field(answer, 61, 8)), count);
        EXPECT_EQ(std::stoi(field(answer, 69, 5)), count);
        EXPECT_NE(journal().find(shown), std::string::npos);
    }
    EXPECT_EQ(statusCode(), 4);
}

TEST_F(ReportTest, XKeepsTheDayAndZClosesIt)
{
    sendAll(workedInvoice);
    ASSERT_EQ(send("I0X"), 0);
    auto afterX = s1();
    // X advances the report counter but keeps the day's totals and invoice count.
    EXPECT_EQ(field(afterX, 78, 4), "0001");
    EXPECT_EQ(field(afterX, 30, 5), "00001");
    EXPECT_EQ(field(afterX, 5, 17), "00000000000002675");

    ASSERT_EQ(send("I0Z"), 0);
    auto afterZ = s1();
    // ContadorCierres becomes 1 and the day's sales, invoice and non-fiscal counts return to zero.
    EXPECT_EQ(field(afterZ, 74, 4), "0001");
    EXPECT_EQ(field(afterZ, 78, 4), "0001");
    EXPECT_EQ(field(afterZ, 5, 17), "00000000000000000");
    EXPECT_EQ(field(afterZ, 30, 5), "00000");
    EXPECT_EQ(field(afterZ, 69, 5), "00000");
    EXPECT_EQ(field(afterZ, 22, 8), "00000001");  // numbering goes on

    auto tape = journal();
    auto z = tape.find("REPORTE Z No. 0001");
    ASSERT_NE(z, std::string::npos);
    EXPECT_NE(tape.find("FACTURAS 00001", z), std::string::npos);  // the day it closes
    // The Z lists the closed day's sales of 26.75.
    EXPECT_TRUE(lineContaining(tape.substr(z), "VENTAS").ends_with(" 26.75"));
}

TEST_F(ReportTest, CopiesOnlyOfIssuedDocuments)
{
    sendAll(workedInvoice);
    EXPECT_EQ(send("RF00000010000001"), 0);
    EXPECT_NE(journal().find("COPIA DE FACTURA DEL 00000001 AL 00000001"), std::string::npos);
    // Only invoice 1 exists, so ranges that reach past it or start at zero are refused with 80.
    EXPECT_EQ(send("RF00000010000002"), 80);
    EXPECT_EQ(send("RF00000000000000"), 80);
    EXPECT_EQ(send("RD00000010000001"), 80);
}

}  // namespace
}  // namespace fiscal::testing

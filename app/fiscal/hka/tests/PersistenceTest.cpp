/*
 * Checks that the virtual printer's state lives in its folder rather than in the object.
 * Restarting builds a new printer object on the same folder, and numbers and an open document
 * carry on. Damaged state files make the constructor throw. The raw command bytes are logged, and
 * the journal text is converted to UTF-8.
 */
#include "VirtualPrinterFixture.h"

#include <fstream>

namespace fiscal::testing {
namespace {

using PersistenceTest = VirtualPrinterTest;

TEST_F(PersistenceTest, NumbersGoOnWithANewPrinterObject)
{
    sendAll(workedInvoice);
    sendAll(workedCreditNote);
    restart();
    // Both series keep their last numbers across the restart.
    EXPECT_EQ(field(s1(), 22, 8), "00000001");
    EXPECT_EQ(field(s1(), 35, 8), "00000001");
    sendAll(workedInvoice);
    EXPECT_EQ(field(s1(), 22, 8), "00000002");
}

TEST_F(PersistenceTest, AnOpenDocumentSurvivesARestart)
{
    sendAll({"jR8-123-456", "!000000125000002000|A-100| TORNILLO", "p-1000", "3", "201000000001000"});
    const auto document = s2();
    EXPECT_EQ(field(document, 52, 13), "0000000001408");  // 22.50 + 7 % = 24.08, 10.00 paid
    restart();
    EXPECT_EQ(statusCode(), 5);
    EXPECT_EQ(s2(), document);
    // Pays the 14.08 still due, which closes the invoice with number 1.
    ASSERT_EQ(send("213000000001408"), 0);
    EXPECT_EQ(field(s1(), 22, 8), "00000001");
}

TEST_F(PersistenceTest, DamagedStateFileIsNotTakenForANewPrinter)
{
    // Drops the fixture's object so that only the printers built here read the damaged file.
    printer.reset();
    // Not a number; negative; wider than any number the printer answers (its sums would overflow).
    for (const char* line : {"lastInvoice=12x\n", "lastInvoice=-1\n", "journalBytes=-3\n",
                             "document.base1=9223372036854775807\n"}) {
        // Each line replaces the whole state file.
        std::ofstream(virtualHkaStateFile(settings().folder)) << line;
        EXPECT_THROW(VirtualHkaPrinter{settings()}, std::runtime_error) << line;
    }
    // 17 digits fit S1's 17-character sales field, so this value is accepted.
    std::ofstream(virtualHkaStateFile(settings().folder)) << "salesTotalCents=99999999999999999\n";
    EXPECT_NO_THROW(VirtualHkaPrinter{settings()});
}

TEST_F(PersistenceTest, CommandLogKeepsTheBytesAndTheJournalIsUtf8)
{
    const std::string name = "jSJOS\xC9 PE\xD1" "A";  // Windows-1252 É and Ñ
    sendAll({"jR8-123-456", name, "!000000125000002000|A-100| TORNILLO", "3", "101"});
    // The log keeps the Windows-1252 bytes as sent, one command per line.
    EXPECT_EQ(commandLog(), "jR8-123-456\n" + name + "\n!000000125000002000|A-100| TORNILLO\n3\n101\n");
    EXPECT_NE(journal().find("CLIENTE: JOS\xC3\x89 PE\xC3\x91" "A"), std::string::npos);
}

}  // namespace
}  // namespace fiscal::testing

/*
 * Tests how the virtual printer behaves under injected faults (paper out, no answer, refusal at a
 * chosen command) and under port and state-file failures. Faults are set with setFaults and
 * cleared with an empty set. Each test checks what stays unchanged, such as the open document, the
 * numbers and the command log.
 */
#include "VirtualPrinterFixture.h"

namespace fiscal::testing {
namespace {

using FaultTest = VirtualPrinterTest;

TEST_F(FaultTest, PaperOutMidDocumentKeepsItOpenUntilCancelled)
{
    sendAll({"jR8-123-456", "!000000125000002000|A-100| TORNILLO"});
    printer->setFaults({.paperOut = true});

    // Error 1 is the end of the paper, and the document stays open with status 5.
    EXPECT_EQ(send("3"), 1);
    int status = -1, error = -1;
    EXPECT_TRUE(printer->ReadFpStatus(status, error));
    EXPECT_EQ(status, 5);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(send("7"), 1);  // no paper to print the cancellation on

    printer->setFaults({});
    EXPECT_EQ(statusCode(), 5);
    ASSERT_EQ(send("7"), 0);
    EXPECT_EQ(statusCode(), 4);
    sendAll(workedInvoice);
    // Only the cancelled document was issued before, so it consumed no invoice number.
    EXPECT_EQ(field(s1(), 22, 8), "00000001");
    EXPECT_EQ(field(s1(), 30, 5), "00001");
}

TEST_F(FaultTest, SilentPrinterFailsEveryCallWithNoAnswer)
{
    printer->setFaults({.noAnswer = true});
    EXPECT_FALSE(printer->CheckFprinter());
    int status = -1, error = -1;
    EXPECT_FALSE(printer->ReadFpStatus(status, error));
    // 137 is the no-answer error, and every entry point reports it.
    EXPECT_EQ(error, 137);
    EXPECT_FALSE(printer->SendCmd(status, error, "I0X"));
    EXPECT_EQ(error, 137);
    EXPECT_FALSE(printer->UploadStatusCmd(status, error, "S1", (folder.path() / "tfhka.res").string()));
    EXPECT_EQ(error, 137);
    EXPECT_EQ(commandLog(), "");  // nothing reached the printer

    printer->setFaults({});
    EXPECT_TRUE(printer->CheckFprinter());
}

TEST_F(FaultTest, RefusalAtTheNthCommandChangesNothing)
{
    // Only the third command is refused, with 96; the commands after it are accepted again.
    printer->setFaults({.failAtCommand = 3, .failError = 96});
    EXPECT_EQ(send("jR8-123-456"), 0);
    EXPECT_EQ(send("!000000125000002000|A-100| TORNILLO"), 0);
    EXPECT_EQ(send("!000000125000002000|A-100| TORNILLO"), 96);
    EXPECT_EQ(field(s2(), 4, 13), "0000000002500");  // only the first item
    EXPECT_EQ(send("!000000125000002000|A-100| TORNILLO"), 0);
    EXPECT_EQ(field(s2(), 4, 13), "0000000005000");
}

TEST_F(FaultTest, PortRules)
{
    EXPECT_FALSE(printer->OpenFpctrl(""));
    EXPECT_FALSE(printer->CheckFprinter());
    int status = -1, error = -1;
    EXPECT_FALSE(printer->SendCmd(status, error, "I0X"));
    // 128 is the communication error for calls made with no port open.
    EXPECT_EQ(error, 128);
    EXPECT_FALSE(printer->ReadFpStatus(status, error));
    EXPECT_EQ(error, 128);

    EXPECT_TRUE(printer->OpenFpctrl("COM7"));
    EXPECT_TRUE(printer->CheckFprinter());
    EXPECT_TRUE(printer->CloseFpctrl());
    EXPECT_FALSE(printer->CheckFprinter());

    printer->setFaults({.portOpenFails = true});
    EXPECT_FALSE(printer->OpenFpctrl("VIRTUAL"));
}

TEST_F(FaultTest, UnwritableStateRefusesTheCommand)
{
    // A directory at the state file's name plus .tmp stands where a file is expected; the item is
    // refused with 100 and no document opens.
    std::filesystem::create_directory(virtualHkaStateFile(settings().folder).string() + ".tmp");
    EXPECT_EQ(send("!000000125000002000|A-100| TORNILLO"), 100);
    EXPECT_EQ(statusCode(), 4);
    EXPECT_NE(journal().find("RECHAZADO (100)"), std::string::npos);
}

}  // namespace
}  // namespace fiscal::testing

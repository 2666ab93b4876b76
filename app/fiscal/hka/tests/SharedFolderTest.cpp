// Several programs on one printer folder, as the service, the window and the Z report
// timer are on a till: each sees what the others printed, and a document is not broken into.
#include "VirtualPrinterFixture.h"

#include "HkaCodes.h"

namespace fiscal::testing {
namespace {

using namespace std::chrono_literals;

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SharedFolderTest : public VirtualPrinterTest {
protected:
    SharedFolderTest()
    {
        auto quick = settings();
        quick.busyWait = 50ms;
        other = std::make_unique<VirtualHkaPrinter>(quick);
        EXPECT_TRUE(other->OpenFpctrl("VIRTUAL"));
    }

    PrinterSession otherSession() { return PrinterSession(*other, folder.path() / "other.res"); }

    std::unique_ptr<VirtualHkaPrinter> other;
};

TEST_F(SharedFolderTest, EachProgramNumbersFromWhatTheOthersPrinted)
{
    sendAll(workedInvoice);
    ASSERT_EQ(otherSession().send("I0Z"), 0);
    sendAll(workedInvoice);
    ASSERT_EQ(send("I0Z"), 0);

    const std::string s1Answer = s1();
    EXPECT_EQ(field(s1Answer, 74, 4), "0002");
    EXPECT_EQ(field(s1Answer, 22, 8), "00000002");
    EXPECT_EQ(field(otherSession().status("S1"), 74, 4), "0002");
    const std::string tape = journal();
    EXPECT_EQ(countOf(tape, "REPORTE Z No. 0001"), 1);
    EXPECT_EQ(countOf(tape, "REPORTE Z No. 0002"), 1);
    // The second day's Z reports the second invoice only.
    EXPECT_EQ(field(s1Answer, 5, 17), "00000000000000000");
    EXPECT_EQ(lineContaining(tape.substr(tape.find("REPORTE Z No. 0002")), "VENTAS"),
              lineContaining(tape.substr(tape.find("REPORTE Z No. 0001")), "VENTAS"));
}

TEST_F(SharedFolderTest, AnOpenDocumentKeepsThePrinterUntilItCloses)
{
    sendAll({"jR8-123-456", "!000000125000002000|A-100| TORNILLO", "3"});
    int status = -1, error = -1;
    EXPECT_FALSE(other->SendCmd(status, error, "I0Z"));
    EXPECT_EQ(error, hka::error::NoAnswer);
    EXPECT_FALSE(other->ReadFpStatus(status, error));
    EXPECT_EQ(countOf(commandLog(), "I0Z"), 0) << "the command never reached the printer";

    ASSERT_EQ(send("101"), 0);
    ASSERT_EQ(otherSession().send("I0Z"), 0);
    const std::string tape = journal();
    EXPECT_LT(tape.find("TORNILLO"), tape.find("REPORTE Z No. 0001"));
}

}  // namespace
}  // namespace fiscal::testing

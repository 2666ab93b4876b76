/*
 * Checks that the virtual printer refuses malformed or out-of-order commands with the expected
 * error code. Each refusal must leave the open document, read through S2, and the fiscal memory,
 * read through S1, exactly as they were. The send, sendAll, s1, s2, statusCode, field and journal
 * helpers come from the VirtualPrinterFixture.
 */
#include "VirtualPrinterFixture.h"

namespace fiscal::testing {
namespace {

using CommandCheckTest = VirtualPrinterTest;

// One command and the error code the printer must answer for it.
struct Malformed {
    std::string command;
    int error;
};

// Refused whatever the printer's state: the layout itself is wrong or unknown.
const Malformed malformedCommands[] = {
    {"", 92},
    {"X", 92},
    {"jQTEXTO", 80},
    {"j", 80},
    {"!00000012500000200|A| CORTO", 80},
    {"!0000001250000020a0|A| LETRA", 80},
    {"!000000125000002000A-100 TORNILLO", 80},
    {"!000000125000002000|A-100|TORNILLO", 80},
    {"!000000125000002000|A-100", 80},
    {"d4000000125000002000|A| TASA", 80},
    {"`9000000125000002000|A| TASA", 80},
    {"d", 80},
    {"p-10", 80},
    {"p+1000", 80},
    {"33", 80},
    {"7X", 80},
    {"100", 80},
    {"1A1", 80},
    {"1011", 80},
    {"20100000000100", 80},
    {"201000000000000", 80},
    {"200000000001000", 80},
    {"I0Y", 80},
    {"I2A320324310324", 80},
    {"I2M310324010324", 80},
    {"I2Q010324310324", 80},
    {"I3A00001200001", 80},
    {"I3A000015000012", 80},
    {"RF000001000005", 80},
    {"RF00000050000001", 80},
    {"Rq00000010000001", 80},
    {"Rf00000010000001", 80},
    {"RK", 80},
    {"E1", 80},
    {"S3", 80},
    {"S1", 92},
    {std::string("jRLINEA\nPARTIDA"), 80},
    {std::string("jRNUL\0X", 7), 80},
};

TEST_F(CommandCheckTest, MalformedCommandsAreRefusedAndLeaveTheDocumentAsItWas)
{
    // A header and one item open a document, so every refusal lands inside it, and status 5 must
    // hold throughout.
    sendAll({"jR8-123-456", "!000000125000002000|A-100| TORNILLO"});
    const auto documentBefore = s2();
    const auto memoryBefore = s1();

    // Each command must give its exact error and a reason, and must change neither S2 nor S1.
    for (const auto& c : malformedCommands) {
        SCOPED_TRACE("command [" + c.command + "]");
        EXPECT_EQ(send(c.command), c.error);
        EXPECT_FALSE(printer->lastRefusal().empty());
        EXPECT_EQ(s2(), documentBefore);
        EXPECT_EQ(s1(), memoryBefore);
        EXPECT_EQ(statusCode(), 5);
    }
    // After all the refusals the document still closes normally, and the eight characters of S1
    // from position 22 read 00000001.
    sendAll({"3", "101"});
    EXPECT_EQ(field(s1(), 22, 8), "00000001");
}

TEST_F(CommandCheckTest, CommandsOutOfOrderAreRefusedWithoutChangingTheDocument)
{
    // Commands sent first, the command under test, and its expected error.
    struct Case {
        std::vector<std::string> before;
        std::string command;
        int error;
    };
    const std::string item = "!000000125000002000|A-100| TORNILLO";
    const Case cases[] = {
        {{}, "p-1000", 92},
        {{}, "3", 92},
        {{}, "101", 92},
        {{}, "201000000001000", 92},
        {{item}, "jSTARDE", 92},
        {{item}, "j1ANTES DEL SUBTOTAL", 92},
        {{item}, "d1000000125000002000|A-100| OTRO TIPO", 80},
        {{item, "p-1000"}, "p-1000", 92},
        {{item, "3"}, item, 92},
        {{item, "3"}, "p-1000", 92},
        {{item, "3"}, "jRTARDE", 92},
        {{item, "3", "201000000001000"}, "j1PIE TARDE", 92},
        {{item}, "I0X", 92},
        {{item}, "I0Z", 92},
        {{item}, "E", 92},
    };
    // Each case starts with its own setup commands. "7", which must be accepted, ends each case
    // before the next one begins.
    for (const auto& c : cases) {
        SCOPED_TRACE("command [" + c.command + "]");
        sendAll(c.before);
        const auto documentBefore = s2();
        const auto statusBefore = statusCode();
        EXPECT_EQ(send(c.command), c.error);
        EXPECT_EQ(s2(), documentBefore);
        // Compared with the value before the command, not a fixed code, because some cases start
        // with no open document.
        EXPECT_EQ(statusCode(), statusBefore);
        ASSERT_EQ(send("7"), 0);
    }
}

TEST_F(CommandCheckTest, RefusalsAreNotedInTheJournal)
{
    EXPECT_EQ(send("!00000012500000200|A| CORTO"), 80);
    // The refused command's text appears on the journal line marked with its error code.
    EXPECT_NE(lineContaining(journal(), "RECHAZADO (80)").find("!00000012500000200|A| CORTO"), std::string::npos);
}

}  // namespace
}  // namespace fiscal::testing

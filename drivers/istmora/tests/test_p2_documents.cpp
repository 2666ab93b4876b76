// Fiscal and non-fiscal documents against the simulated printer.
#include <cstring>

#include "test_p2_fixture.h"
#include "test_p2_inputs.h"

using namespace istmora_test;
using istmora_sim::Bytes;

namespace {

// memcpy reads the value at any offset without needing alignment, in host byte order, as the
// library writes it into the caller's buffer.
template <typename T>
T binaryAt(const std::vector<char>& b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// Big-endian read. The first byte is widened to 32 bits so that a value of 0x80 or more shifted by
// 24 does not overflow int.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// The byte pattern the guard area and untouched output keep. Any write by the library changes it.
constexpr std::size_t kGuard = 16;
constexpr char kUntouched = '\x7f';

// A caller buffer of `size` bytes followed by guard bytes that must stay untouched.
std::vector<char> callerBuffer(std::size_t size) { return std::vector<char>(size + kGuard, kUntouched); }

// Checks only the final kGuard bytes, the area past the size the caller declared.
bool guardIntact(const std::vector<char>& buffer) {
    for (std::size_t i = buffer.size() - kGuard; i < buffer.size(); ++i)
        if (buffer[i] != kUntouched) return false;
    return true;
}

}  // namespace

class FiscalDocument : public SimulatedPrinterTest {};

// The amounts trace as follows. CAFE is 2.00 x 1.500 = 3.00 exempt, and PAN is 10.00 plus 7% =
// 10.70. Gross is 13.00 and the discount 1.00, so the total is 13.00 - 1.00 + 0.70 = 12.70.
// Payments of 5.00 card and 10.00 cash leave 2.30 change. Cash is counted net, 1000 - 230 = 770
// cents.
TEST_F(FiscalDocument, WholeDocumentGoesThroughAndMovesTheCounters) {
    setStatus(kFortyColumns);
    auto out = callerBuffer(424);

    ASSERT_EQ(openDctoFiscal(documentText("JUAN PEREZ", "8-123-456", "07").c_str(), out.data()), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_STREQ(out.data() + 1, "JUAN PEREZ");
    // Byte 168 holds the document stage: 1 while open, 3 once paid in full, 0 after closing.
    EXPECT_EQ(out[168], 1);  // document open

    ASSERT_EQ(item(itemText("CAFE", "0000002.00", "00001.500", "01").c_str(), out.data()), 1);   // 3.00 exempt
    ASSERT_EQ(printItemDesc("TOSTADO MOLIDO"), 1);
    ASSERT_EQ(item(itemText("PAN", "0000001.00", "00010.000", "11").c_str(), out.data()), 1);    // 10.00 + 7%
    ASSERT_EQ(discTotal("01.00DESCUENTO CLIENTE", out.data()), 1);
    ASSERT_EQ(subTotal("000000012.700", out.data()), 1);
    EXPECT_DOUBLE_EQ(binaryAt<double>(out, 176), 13.00);  // gross
    EXPECT_DOUBLE_EQ(binaryAt<double>(out, 184), 1.00);   // discount
    EXPECT_DOUBLE_EQ(binaryAt<double>(out, 200), 12.70);  // total with tax

    ASSERT_EQ(pago(paymentText("20", "TARJETA CREDITO", "000000005.00").c_str(), out.data()), 1);
    ASSERT_EQ(pago(paymentText("00", "EFECTIVO", "000000010.00").c_str(), out.data()), 1);
    EXPECT_EQ(out[168], 3);  // paid in full

    ASSERT_EQ(closeDcto(out.data()), 1);
    EXPECT_EQ(out[168], 0);
    EXPECT_EQ(binaryAt<std::int32_t>(out, 124), 1);       // fiscal number
    EXPECT_DOUBLE_EQ(binaryAt<double>(out, 248), 2.30);   // change due
    EXPECT_TRUE(guardIntact(out));

    // The opening payload is 157 bytes. The customer number 42 and the hexadecimal reference
    // 0xff1A sit big-endian at 123 and 127.
    const Bytes opened = sent(37).at(0);
    EXPECT_EQ(opened.size(), 157u);
    EXPECT_EQ(be32(opened, 123), 42u);
    EXPECT_EQ(be32(opened, 127), 0xff1Au);
    // An item payload at 40 columns is 40 + 29 = 69 bytes, and a discount payload is 5 + 40 = 45.
    EXPECT_EQ(sent(32).at(1).size(), 69u);
    EXPECT_EQ(sent(36).at(0).size(), 45u);
    EXPECT_EQ(sent(35).size(), 2u);

    const auto counters = istmora_sim::p2::fiscalMemory().counters;
    EXPECT_EQ(counters.lastInvoice, 1u);
    EXPECT_EQ(counters.sales, 1270);
    EXPECT_EQ(counters.tax[1], 70);
    EXPECT_EQ(counters.paymentTotals[0], 770);
    EXPECT_EQ(counters.paymentTotals[2], 500);
}

// In text mode the close fills all 615 bytes with characters and writes no NUL. The fiscal number
// appears as the 8 digits "00000001" at 123. The guard proves nothing is written past 615.
TEST_F(FiscalDocument, CloseInTextModeFillsExactly615Characters) {
    setStatus(kFortyColumns | kTextMode);
    auto out = callerBuffer(615);
    ASSERT_EQ(openDctoFiscal(documentText("ANA", "1-2-3", "").c_str(), out.data()), 1);
    ASSERT_EQ(item(itemText("TE").c_str(), out.data()), 1);
    ASSERT_EQ(pago(paymentText("00", "EFECTIVO", "000000100.00").c_str(), out.data()), 1);
    ASSERT_EQ(closeDcto(out.data()), 1);
    EXPECT_EQ(std::memchr(out.data(), 0, 615), nullptr);
    EXPECT_EQ(out[222], '0');
    EXPECT_EQ(std::string(out.data() + 223, 12), std::string(12, ' '));
    EXPECT_EQ(std::string(out.data() + 123, 8), "00000001");
    EXPECT_TRUE(guardIntact(out));
}

// 41 characters exceed 40 columns, so the item is refused before any command 32 is sent and the
// input error is flagged. With status 0 the line is 80 wide, so the same text fits in an 80 + 29 =
// 109-byte payload.
TEST_F(FiscalDocument, DescriptionWiderThanTheLineIsRefusedBeforeSending) {
    setStatus(kFortyColumns);
    auto out = callerBuffer(424);
    ASSERT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 1);
    EXPECT_EQ(item(itemText(std::string(41, 'D')).c_str(), out.data()), 0);
    EXPECT_TRUE(inputError());
    EXPECT_TRUE(sent(32).empty());

    setStatus(0);  // 80 columns: the same description fits
    EXPECT_EQ(item(itemText(std::string(41, 'D')).c_str(), out.data()), 1);
    EXPECT_EQ(sent(32).at(0).size(), 109u);
}

// Offset 41 is the end of the description room at 40 columns. The price 12.250 travels as 12
// big-endian at +21 and 25 hundredths at +25.
TEST_F(FiscalDocument, PriceIsSentAsIntegerAndHundredths) {
    setStatus(kFortyColumns);
    auto out = callerBuffer(424);
    ASSERT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 1);
    ASSERT_EQ(item(itemText("X", "0000001.00", "00012.250").c_str(), out.data()), 1);
    const Bytes payload = sent(32).at(0);
    EXPECT_EQ(be32(payload, 41 + 21), 12u);
    EXPECT_EQ(payload[41 + 25], 25);
}

// The printer's refusal still costs one command 39, but the caller's buffer keeps its first byte
// untouched.
TEST_F(FiscalDocument, RefusedCommandLeavesTheOutputAlone) {
    auto out = callerBuffer(424);
    EXPECT_EQ(closeDcto(out.data()), 0);  // no document open
    EXPECT_EQ(sent(39).size(), 1u);
    EXPECT_EQ(out[0], kUntouched);
    EXPECT_EQ(abortDcto(out.data()), 0);
}

// After failing, ReadLastStatus returns -1 and the failure detail is set. The caller's output is
// not written.
TEST_F(FiscalDocument, UnacknowledgedCommandFailsWithAllStatusBitsSet) {
    // Four attempts each for the status pre-check (which does not block) and the command.
    for (int attempt = 0; attempt < 8; ++attempt) sim_.queueFault(istmora_sim::Fault::Nack);
    auto out = callerBuffer(424);
    EXPECT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 0);
    EXPECT_EQ(ReadLastStatus(nullptr), -1);
    EXPECT_EQ(istmora::libraryState().linkDetail[istmora::kDetailFailure], 1);
    EXPECT_EQ(out[0], kUntouched);
}

// The abort is counted as one annulled document and frees the printer for the next opening.
TEST_F(FiscalDocument, AbortAbandonsTheDocument) {
    auto out = callerBuffer(424);
    ASSERT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 1);
    ASSERT_EQ(abortDcto(out.data()), 1);
    EXPECT_EQ(istmora_sim::p2::fiscalMemory().counters.annulled, 1);
    EXPECT_EQ(openDctoFiscal(documentText("LUIS", "2", "").c_str(), out.data()), 1);
}

// With the blocking bit set, none of the four document commands 37, 39, 48 or 50 reaches the
// printer. A footer line, command 42, is still sent.
TEST_F(FiscalDocument, BlockingStatusStopsDocumentCommandsButNotLines) {
    setStatus(kBlocking);
    auto out = callerBuffer(424);
    EXPECT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 0);
    EXPECT_EQ(closeDcto(out.data()), 0);
    EXPECT_EQ(openDctoNoFiscal(out.data()), 0);
    EXPECT_EQ(closeDctoNoFiscal(), 0);
    EXPECT_TRUE(sent(37).empty());
    EXPECT_TRUE(sent(39).empty());
    EXPECT_TRUE(sent(48).empty());
    EXPECT_TRUE(sent(50).empty());
    printComentFooter("GRACIAS");
    EXPECT_EQ(sent(42).size(), 1u);
}

class TextLines : public SimulatedPrinterTest {};

// A 50-character line at 40 columns is sent as 39 characters plus a feed and a NUL, then the
// remaining 11 plus a feed, 39 + 11 = 50. The document counts as one non-fiscal document.
TEST_F(TextLines, NonFiscalLineWiderThanThePrinterIsCutInTwo) {
    setStatus(kFortyColumns);
    auto out = callerBuffer(424);
    ASSERT_EQ(openDctoNoFiscal(out.data()), 1);
    ASSERT_EQ(printTextNoFiscal(std::string(50, 'x').c_str()), 1);
    ASSERT_EQ(closeDctoNoFiscal(), 1);

    const auto lines = sent(49);
    ASSERT_EQ(lines.size(), 2u);
    Bytes first(39, 'x');
    first.push_back('\n');
    first.push_back(0);
    Bytes second(11, 'x');
    second.push_back('\n');
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(istmora_sim::p2::fiscalMemory().counters.nonFiscal, 1u);
}

// Each text line becomes its own command 33. Every line but the last ends in a feed and a NUL, and
// the last ends in a feed only.
TEST_F(TextLines, EachLineOfAnItemDescriptionIsOneCommand) {
    auto out = callerBuffer(424);
    ASSERT_EQ(openDctoFiscal(documentText("ANA", "1", "").c_str(), out.data()), 1);
    ASSERT_EQ(item(itemText("TE").c_str(), out.data()), 1);
    EXPECT_EQ(printItemDesc("PRIMERA LINEA\nSEGUNDA LINEA"), 1);
    const auto lines = sent(33);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::string(lines[0].begin(), lines[0].end()), std::string("PRIMERA LINEA\n\0", 15));
    EXPECT_EQ(std::string(lines[1].begin(), lines[1].end()), "SEGUNDA LINEA\n");
}

// Empty and null texts both return 0 without sending anything.
TEST_F(TextLines, EmptyTextSendsNothing) {
    EXPECT_EQ(printTextNoFiscal(""), 0);
    EXPECT_EQ(printComentFooter(nullptr), 0);
    EXPECT_TRUE(sent(49).empty());
    EXPECT_TRUE(sent(42).empty());
}

// The second line is still sent after the first is refused, and the result comes from the last
// one.
TEST_F(TextLines, EveryLineIsSentAndTheLastDecides) {
    // Outside a non-fiscal document the printer refuses each line.
    EXPECT_EQ(printTextNoFiscal("UNO\nDOS\n"), 0);
    EXPECT_EQ(sent(49).size(), 2u);
}

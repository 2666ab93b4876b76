/*
 * Tests the virtual printer's fiscal documents from outside, as the driver sees them. Each test
 * sends command lists through the fixture's session, then checks S1 or S2 fields by 1-based
 * position, the status code and the journal text. The tests cover numbering per series, tax rates
 * and discount, rounding, payments, cancellation, price decimals, test mode and the header. Status
 * 4 is fiscal mode waiting and 5 is fiscal mode issuing a document, as TextoEstado lists them.
 */
#include "VirtualPrinterFixture.h"

namespace fiscal::testing {
namespace {

using DocumentTest = VirtualPrinterTest;

// Sets the state as if 123 invoices, 40 credit notes and 9 debit notes were printed, so tests that
// store it expect 124 and 41 next.
hka::VirtualHkaState earlierNumbers()
{
    hka::VirtualHkaState state;
    state.lastInvoice = 123;
    state.lastCreditNote = 40;
    state.lastDebitNote = 9;
    return state;
}

TEST_F(DocumentTest, WorkedInvoiceTakesTheNextNumberAndS1ShowsIt)
{
    storeState(earlierNumbers());
    sendAll(workedInvoice);

    auto answer = s1();
    // 128 characters is the least LeerS1 accepts.
    ASSERT_EQ(answer.size(), 128u);
    EXPECT_EQ(field(answer, 1, 2), "S1");
    EXPECT_EQ(field(answer, 5, 17), "00000000000002675");  // 25.00 + 7 %
    // UltimaFactura goes from the stored 123 to 124.
    EXPECT_EQ(field(answer, 22, 8), "00000124");
    // NumFacturas counts this day's invoices only, so it is 1 although earlier numbers were
    // stored.
    EXPECT_EQ(field(answer, 30, 5), "00001");
    EXPECT_EQ(field(answer, 35, 8), "00000040");
    EXPECT_EQ(field(answer, 48, 8), "00000009");
    // The RUC from the fixture's settings, space-padded to the 20-character field.
    EXPECT_EQ(field(answer, 82, 20), "155596713-2-2015    ");
    EXPECT_EQ(field(answer, 102, 2), "59");
    EXPECT_EQ(field(answer, 104, 13), "ABC1234567890");
    // Time hhmmss and date ddmmyy both come from the fixture's fixed clock.
    EXPECT_EQ(field(answer, 117, 6), "103045");
    EXPECT_EQ(field(answer, 123, 6), "140326");
    EXPECT_EQ(statusCode(), 4);

    auto tape = journal();
    EXPECT_NE(tape.find("CLIENTE: CLIENTE DE PRUEBA"), std::string::npos);
    EXPECT_NE(tape.find("VEND: MOSTRADOR"), std::string::npos);
    EXPECT_NE(tape.find("GRACIAS POR SU COMPRA"), std::string::npos);
    EXPECT_NE(tape.find("25.00"), std::string::npos);
    EXPECT_NE(tape.find("FACTURA No. 00000124"), std::string::npos);
    EXPECT_NE(tape.find("FECHA 14/03/2026 10:30:45"), std::string::npos);
}

TEST_F(DocumentTest, WorkedCreditNoteTakesItsOwnSeries)
{
    storeState(earlierNumbers());
    sendAll(workedInvoice);
    sendAll(workedCreditNote);

    auto answer = s1();
    EXPECT_EQ(field(answer, 22, 8), "00000124");
    // Credit notes go from the stored 40 to 41 while the invoice series stays at 124.
    EXPECT_EQ(field(answer, 35, 8), "00000041");
    EXPECT_EQ(field(answer, 43, 5), "00001");
    EXPECT_EQ(field(answer, 5, 17), "00000000000002675");  // a credit note is no sale
    EXPECT_NE(journal().find("NOTA DE CREDITO No. 00000041"), std::string::npos);
    EXPECT_NE(journal().find("DOCUMENTO AFECTADO: ABC1234567890-000153"), std::string::npos);
}

TEST_F(DocumentTest, EveryTaxPrefixOpensItsDocumentKind)
{
    struct Case {
        std::string prefix;
        std::size_t lastNumberPosition;
    };
    // Each prefix is paired with the S1 position of its series' last number: 22 invoice, 35 credit
    // note, 48 debit note.
    const Case cases[] = {{" ", 22},  {"!", 22},  {"\"", 22}, {"#", 22}, {"d0", 35}, {"d1", 35},
                          {"d2", 35}, {"d3", 35}, {"`0", 48}, {"`1", 48}, {"`2", 48}, {"`3", 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE("prefix [" + c.prefix + "]");
        // Reading before each case makes each check an increment of one, whatever the earlier
        // cases printed.
        auto before = std::stoi(field(s1(), c.lastNumberPosition, 8));
        sendAll({c.prefix + "000000100000001000|X| ITEM", "101"});
        EXPECT_EQ(std::stoi(field(s1(), c.lastNumberPosition, 8)), before + 1);
    }
}

TEST_F(DocumentTest, TotalsTakeEachPrefixRateAndTheLineDiscount)
{
    // The discount follows the fourth item and only that line is cut to 9.00, so its 15 % tax is
    // 1.35, not 1.50.
    sendAll({" 000000100000001000|A| EXENTO", "!000000100000001000|B| SIETE", "\"000000100000001000|C| DIEZ",
             "#000000100000001000|D| QUINCE", "p-1000", "3"});

    auto answer = s2();
    ASSERT_EQ(answer.size(), 69u);
    EXPECT_EQ(field(answer, 1, 2), "S2");
    EXPECT_EQ(field(answer, 4, 13), "0000000003900");   // 10 + 10 + 10 + 9
    EXPECT_EQ(field(answer, 18, 13), "0000000000305");  // 0.70 + 1.00 + 1.35
    // Amount to pay: 39.00 base plus 3.05 tax gives 42.05.
    EXPECT_EQ(field(answer, 52, 13), "0000000004205");
    EXPECT_EQ(field(answer, 65, 4), "0000");
    EXPECT_EQ(statusCode(), 5);
    EXPECT_NE(journal().find("DESCUENTO 10.00%"), std::string::npos);
}

TEST_F(DocumentTest, RoundingAgreesWithTheTransactionWindow)
{
    // 50 % off 0.05: the net amount 0.025 rounds up to 0.03, so the discount is 0.02.
    sendAll({" 000000000500001000|A| MEDIO", "p-5000"});
    EXPECT_EQ(field(s2(), 4, 13), "0000000000003");
    // Cancels the open document so the tax case below starts a new one.
    ASSERT_EQ(send("7"), 0);

    // Tax on the rate's sum: 7 % of 0.14 is 0.0098 -> 0.01; item by item it would be 0.00.
    sendAll({"!000000000700001000|A| UNO", "!000000000700001000|B| DOS"});
    EXPECT_EQ(field(s2(), 18, 13), "0000000000001");
}

TEST_F(DocumentTest, PartialPaymentsLeaveAnAmountToPayUntilCovered)
{
    // The worked invoice without its closing command, which leaves the document open at 26.75.
    sendAll({workedInvoice.begin(), workedInvoice.end() - 1});
    ASSERT_EQ(send("201000000001000"), 0);

    auto answer = s2();
    // 26.75 less the 10.00 paid leaves 16.75.
    EXPECT_EQ(field(answer, 52, 13), "0000000001675");
    EXPECT_EQ(field(answer, 65, 4), "0001");
    EXPECT_EQ(statusCode(), 5);
    // No invoice number is taken while an amount is still due; with no stored state the field is
    // zero.
    EXPECT_EQ(field(s1(), 22, 8), "00000000");

    ASSERT_EQ(send("213000000001675"), 0);
    EXPECT_EQ(statusCode(), 4);
    EXPECT_EQ(field(s2(), 52, 13), "0000000000000");
    EXPECT_EQ(field(s1(), 22, 8), "00000001");
}

TEST_F(DocumentTest, OverpaymentClosesWithChange)
{
    sendAll({workedInvoice.begin(), workedInvoice.end() - 1});
    ASSERT_EQ(send("201000000003000"), 0);
    EXPECT_EQ(statusCode(), 4);
    // 30.00 paid against 26.75 gives 3.25 change.
    EXPECT_TRUE(lineContaining(journal(), "CAMBIO").ends_with(" 3.25"));
}

TEST_F(DocumentTest, FastInvoicingPaymentFormClosesTheDocument)
{
    sendAll({"jR8-123-456", "!000000125000002000|A-100| TORNILLO", "3", "104"});
    EXPECT_EQ(statusCode(), 4);
    EXPECT_EQ(field(s1(), 22, 8), "00000001");
    EXPECT_NE(journal().find("PAGO FORMA 04"), std::string::npos);
}

TEST_F(DocumentTest, CancelLeavesTheNumbersUnchanged)
{
    auto state = earlierNumbers();
    storeState(state);
    sendAll({"jR8-123-456", "jSCLIENTE DE PRUEBA", "!000000125000002000|A-100| TORNILLO"});
    ASSERT_EQ(statusCode(), 5);

    ASSERT_EQ(send("7"), 0);
    EXPECT_EQ(statusCode(), 4);
    // The cancelled document took no number, and the next invoice still gets 124.
    EXPECT_EQ(field(s1(), 22, 8), "00000123");
    EXPECT_NE(journal().find("DOCUMENTO ANULADO"), std::string::npos);

    sendAll(workedInvoice);
    EXPECT_EQ(field(s1(), 22, 8), "00000124");
}

TEST_F(DocumentTest, ThreeDecimalPricesWhenConfigured)
{
    auto threeDecimals = settings();
    threeDecimals.priceDecimals = 3;
    restart(threeDecimals);
    sendAll({"!000000125000002000|A-100| TORNILLO"});  // 1.250 x 2
    // At three decimals the price reads as 1.250, so two units give a subtotal of 2.50.
    EXPECT_EQ(field(s2(), 4, 13), "0000000000250");
}

TEST_F(DocumentTest, TestModeReportsTheTestStatusCodes)
{
    auto testMode = settings();
    testMode.testMode = true;
    restart(testMode);
    // 1 and 2 are the test-mode counterparts of 4 and 5.
    EXPECT_EQ(statusCode(), 1);
    sendAll({"!000000125000002000|A-100| TORNILLO"});
    EXPECT_EQ(statusCode(), 2);
}

TEST_F(DocumentTest, HeaderAndCommentsBeforeTheFirstItemBelongToTheDocument)
{
    sendAll({"jRVIEJO", "jR8-123-456", "@NOTA INICIAL", "!000000125000002000|A-100| TORNILLO", "3", "101"});
    auto tape = journal();
    auto title = tape.find("FACTURA\n");
    ASSERT_NE(title, std::string::npos);
    // The title is printed before the header lines, so the header is held until the first item.
    EXPECT_LT(title, tape.find("RUC/CI: 8-123-456"));
    EXPECT_LT(tape.find("NOTA INICIAL"), tape.find("TORNILLO"));
    EXPECT_EQ(tape.find("VIEJO"), std::string::npos);  // a new "jR" starts the header afresh
}

}  // namespace
}  // namespace fiscal::testing

// Documents printed on the virtual printer in the order the driver calls it.

#include "BematechTestFolder.h"
#include "VirtualBematechPrinter.h"

using namespace fiscal;
using namespace fiscal::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const ItemCall kScrews{"A-100", "TORNILLO", "2", "0002000", "00001250", "00000000"};     // 25.00 at 10 %
const ItemCall kExemptService{"", "SERVICIO", "FF", "0001000", "00000500", "00000000"};  // 5.00 untaxed

class VirtualPrinterDocument : public BematechTestFolder {
protected:
    VirtualBematechPrinter printer_{settings()};

    std::string journal() const { return readText(printer_.journalPath()); }
};

TEST_F(VirtualPrinterDocument, WholeInvoiceTakesTheNextNumberAndIsPrinted) {
    std::string date, time, serial;
    ASSERT_EQ(printer_.Bematech_FI_FechaHoraImpresora(date, time), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_NumeroSerie(serial), BematechCode::Ok);
    EXPECT_EQ(date, "150324");
    EXPECT_EQ(time, "103000");
    EXPECT_EQ(serial, "BEMAVIRT00001  ");
    EXPECT_EQ(invoiceCounter(printer_), "000000");

    // 25.00 + 2.50 tax + 5.00 untaxed = 32.50, paid in two forms.
    ASSERT_EQ(printInvoice(printer_, {kScrews, kExemptService},
                           {{"EFECTIVO", "00000000002000"}, {"TARJETA", "00000000001250"}}),
              BematechCode::Ok);
    EXPECT_EQ(invoiceCounter(printer_), "000001");
    EXPECT_EQ(creditNoteCounter(printer_), "000000");

    const std::string tape = journal();
    for (const char* printed : {"FACTURA 00000001", "RUC: 8-123-456", "Cliente: CLIENTE DE PRUEBA", "A-100 TORNILLO",
                                "SERVICIO", "Impuesto 10.00%", "2.50", "EFECTIVO", "TARJETA"})
        EXPECT_THAT(tape, HasSubstr(printed));
    EXPECT_THAT(tape, HasSubstr(tapeLine("TOTAL", "32.50")));
    EXPECT_THAT(tape, HasSubstr(tapeLine("CAMBIO", "0.00")));

    ASSERT_EQ(printInvoice(printer_, {kExemptService}, {{"EFECTIVO", "00000000000500"}}), BematechCode::Ok);
    EXPECT_EQ(invoiceCounter(printer_), "000002");
    EXPECT_THAT(journal(), HasSubstr("FACTURA 00000002"));
}

TEST_F(VirtualPrinterDocument, DiscountedFractionalQuantityIsTotalledToTheCent) {
    // 1.5 x 10.00 less 1.50 = 13.50; 7 % of it is 0.945, rounded half up to 0.95.
    ASSERT_EQ(printer_.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "CLIENTE", "Ciudad"), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_VendeArticulo("A-100", "TORNILLO", "1", "F", "0001500", 2, "00001000", "$",
                                                 "00000150"),
              BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_IniciaCierreCupon("D", "%", "0"), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001444"), BematechCode::Ok);
    EXPECT_EQ(printer_.Bematech_FI_FinalizarCierreCupon(""), BematechCode::ExecutionError) << "14.44 of 14.45 paid";
    ASSERT_EQ(printer_.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000000001"), BematechCode::Ok);
    EXPECT_EQ(printer_.Bematech_FI_FinalizarCierreCupon("GRACIAS POR SU COMPRA"), BematechCode::Ok);

    const std::string tape = journal();
    for (const char* printed : {"1.500 x 10.00 (1)", "15.00", "Descuento", "-1.50", "Base (1)", "13.50", "0.95",
                                "GRACIAS POR SU COMPRA"})
        EXPECT_THAT(tape, HasSubstr(printed));
    EXPECT_THAT(tape, HasSubstr(tapeLine("TOTAL", "14.45")));
}

TEST_F(VirtualPrinterDocument, ItemAmountFollowsQuantityKindPriceDecimalsAndDiscountKind) {
    struct Case {
        const char* quantityKind;
        const char* quantity;
        int decimals;
        const char* unitPrice;
        const char* discountKind;
        const char* discount;
        const char* what;
    };
    for (const Case& c : {
             Case{"I", "0000002", 2, "00000999", "%", "00001000", "whole units, 10 % of 19.98 is 1.998"},
             Case{"F", "0000333", 3, "00001005", "$", "00000000", "three-decimal price, 0.334665"},
             Case{"F", "0000005", 2, "00000100", "$", "00000000", "half a cent rounds up"},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(printer_.Bematech_FI_AbreComprobanteDeVentaEx("", "CLIENTE", ""), BematechCode::Ok);
        ASSERT_EQ(printer_.Bematech_FI_VendeArticulo("", "ITEM", "FF", c.quantityKind, c.quantity, c.decimals,
                                                     c.unitPrice, c.discountKind, c.discount),
                  BematechCode::Ok);
        ASSERT_EQ(printer_.Bematech_FI_AnulaCupon(), BematechCode::Ok);
    }
    const std::string tape = journal();
    EXPECT_THAT(tape, HasSubstr(tapeLine("  2.000 x 9.99 (FF)", "19.98")));
    EXPECT_THAT(tape, HasSubstr(tapeLine("  Descuento", "-2.00")));
    EXPECT_THAT(tape, HasSubstr(tapeLine("  0.333 x 1.005 (FF)", "0.33")));
    EXPECT_THAT(tape, HasSubstr(tapeLine("  0.005 x 1.00 (FF)", "0.01")));
}

TEST_F(VirtualPrinterDocument, ClosingDiscountAndSurchargeChangeTheTotal) {
    struct Case {
        const char* kind;
        const char* mode;
        const char* value;
        const char* total;
    };
    // Subtotal 27.50 (25.00 + 10 % tax).
    for (const Case& c : {Case{"D", "%", "1000", "24.75"}, Case{"D", "$", "250", "25.00"},
                          Case{"A", "$", "100", "28.50"}, Case{"A", "%", "200", "28.05"}}) {
        SCOPED_TRACE(std::string(c.kind) + c.mode + c.value);
        ASSERT_EQ(printer_.Bematech_FI_AbreComprobanteDeVentaEx("", "CLIENTE", ""), BematechCode::Ok);
        ASSERT_EQ(sellItems(printer_, {kScrews}), BematechCode::Ok);
        ASSERT_EQ(printer_.Bematech_FI_IniciaCierreCupon(c.kind, c.mode, c.value), BematechCode::Ok);
        EXPECT_THAT(journal(), HasSubstr(tapeLine("TOTAL", c.total)));
        ASSERT_EQ(printer_.Bematech_FI_AnulaCupon(), BematechCode::Ok);
    }
}

TEST_F(VirtualPrinterDocument, CreditNoteCarriesItsReferenceAndOwnNumber) {
    ASSERT_EQ(printCreditNote(printer_, {kScrews}, {{"EFECTIVO", "00000000002750"}}), BematechCode::Ok);
    EXPECT_EQ(creditNoteCounter(printer_), "000001");
    EXPECT_EQ(invoiceCounter(printer_), "000000");
    EXPECT_THAT(journal(), HasSubstr("NOTA DE CREDITO 00000001"));
    EXPECT_THAT(journal(), HasSubstr("Factura ref.: 0001234 del 15/03/24"));
}

TEST_F(VirtualPrinterDocument, CancelDropsTheDocumentAndKeepsTheNumbers) {
    EXPECT_EQ(printer_.Bematech_FI_AnulaCupon(), BematechCode::Ok) << "nothing open is nothing to cancel";
    ASSERT_EQ(printer_.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "CLIENTE", "Ciudad"), BematechCode::Ok);
    ASSERT_EQ(sellItems(printer_, {kScrews}), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_IniciaCierreCupon("D", "%", "0"), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_AnulaCupon(), BematechCode::Ok);

    int ack = 0, st1 = 0, st2 = -1;
    ASSERT_EQ(printer_.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2), BematechCode::Ok);
    EXPECT_EQ(st2, 0) << "no document open";
    EXPECT_EQ(invoiceCounter(printer_), "000000");
    EXPECT_THAT(journal(), HasSubstr("*** FACTURA 00000001 ANULADA ***"));
    EXPECT_EQ(printer_.Bematech_FI_CopiaUltimaFactura(), BematechCode::NothingToPrint);

    ASSERT_EQ(printInvoice(printer_, {kExemptService}, {{"EFECTIVO", "00000000000500"}}), BematechCode::Ok);
    EXPECT_EQ(invoiceCounter(printer_), "000001");
}

TEST_F(VirtualPrinterDocument, LongDescriptionReplacesTheShortOneOnTheNextItemOnly) {
    const std::string forty = "TORNILLO DE ACERO INOXIDABLE 3/8 X 2 PUL";
    ASSERT_EQ(forty.size(), 40u);
    ASSERT_EQ(printInvoice(printer_, {{"A-100", forty, "2", "0001000", "00001000", "00000000"}, kExemptService},
                           {{"EFECTIVO", "00000000001600"}}),
              BematechCode::Ok);
    const std::string tape = journal();
    EXPECT_THAT(tape, HasSubstr("\nA-100 " + forty + "\n"));
    EXPECT_THAT(tape, Not(HasSubstr("\nA-100 TORNILLO DE ACERO INOXIDABLE\n")));
    EXPECT_THAT(tape, HasSubstr("\nSERVICIO\n"));
}

TEST_F(VirtualPrinterDocument, CopyCutAndReportsArePrinted) {
    ASSERT_EQ(printInvoice(printer_, {kScrews}, {{"EFECTIVO", "00000000002750"}}), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_AccionaGaveta(), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_CopiaUltimaFactura(), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_AccionaGuillotinaMFD(1), BematechCode::Ok);
    std::string tape = journal();
    EXPECT_THAT(tape, HasSubstr("COPIA - SIN VALOR FISCAL"));
    EXPECT_NE(tape.find("FACTURA 00000001"), tape.rfind("FACTURA 00000001")) << "original and copy";
    EXPECT_THAT(tape, HasSubstr("corte"));

    ASSERT_EQ(printer_.Bematech_FI_LecturaX(), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_ReduccionZ("", ""), BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_LecturaX(), BematechCode::Ok);
    tape = journal();
    const std::size_t z = tape.find("REDUCCION Z 0001");
    ASSERT_NE(z, std::string::npos);
    const std::size_t x = tape.find("LECTURA X");
    EXPECT_THAT(tape.substr(x, z - x), HasSubstr(tapeLine("Facturas", "1 doc.")));
    EXPECT_THAT(tape.substr(z), HasSubstr(tapeLine("Gran total", "27.50")));
    EXPECT_THAT(tape.substr(tape.rfind("LECTURA X")), HasSubstr(tapeLine("Facturas", "0 doc.")))
        << "the Z report closes the day";
}

TEST_F(VirtualPrinterDocument, CallLogShowsEveryCallWithItsArgumentsAndResult) {
    ASSERT_EQ(printer_.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "CA\xD1" "A \"LA\" BUENA", "Ciudad"),
              BematechCode::Ok);
    ASSERT_EQ(printer_.Bematech_FI_VendeArticulo("A-100", "TORNILLO", "9", "F", "0001500", 2, "00001000", "$",
                                                 "00000150"),
              BematechCode::AliquotaNotProgrammed);
    ASSERT_EQ(printer_.Bematech_FI_ExtenderDescripcionArticulo("L\x81NEA\nDOS\\"), BematechCode::Ok);
    const std::string log = readText(printer_.callLogPath());
    EXPECT_THAT(log, HasSubstr("#1 2024-03-15 10:30:00 Bematech_FI_AbreComprobanteDeVentaEx(\"8-123-456\", "
                               "\"CAÑA \\\"LA\\\" BUENA\", \"Ciudad\") = 1\n"));
    EXPECT_THAT(log, HasSubstr("#2 2024-03-15 10:30:00 Bematech_FI_VendeArticulo(\"A-100\", \"TORNILLO\", \"9\", "
                               "\"F\", \"0001500\", 2, \"00001000\", \"$\", \"00000150\") = -3\n"));
    EXPECT_THAT(log, HasSubstr("Bematech_FI_ExtenderDescripcionArticulo(\"L\\x81NEA\\x0ADOS\\\\\") = 1\n"));
    EXPECT_THAT(journal(), HasSubstr("Cliente: CAÑA \"LA\" BUENA"));
    EXPECT_THAT(journal(), Not(HasSubstr("TORNILLO")));
}

}  // namespace

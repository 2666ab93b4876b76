// Calls the virtual printer must refuse, and proof that a refused call changed nothing.

#include "BematechTestFolder.h"
#include "VirtualBematechPrinter.h"

#include <functional>

using namespace fiscal;
using namespace fiscal::testing;

namespace {

// Where the document stands when the refused call is made.
enum class Stage { NoDocument, Opened, Selling, Closing };

struct RefusedCall {
    const char* what;
    Stage stage;
    std::function<int(BematechLibrary&)> call;
    int expected;
};

int sell(BematechLibrary& p, const std::string& code, const std::string& description, const std::string& aliquota,
         const std::string& quantityKind, const std::string& quantity, int decimals, const std::string& price,
         const std::string& discountKind, const std::string& discount) {
    return p.Bematech_FI_VendeArticulo(code, description, aliquota, quantityKind, quantity, decimals, price,
                                       discountKind, discount);
}

int creditNote(BematechLibrary& p, const std::string& reference, const std::string& day, const std::string& month,
               const std::string& year, const std::string& hour, const std::string& coo) {
    return p.Bematech_FI_AbreNotaDeCredito("CLIENTE", reference, "8-123-456", day, month, year, hour, "00", "00", coo);
}

// 10.00 untaxed: the item every staged document holds.
const ItemCall kTenUntaxed{"A", "ITEM", "FF", "0001000", "00001000", "00000000"};

const std::string k14Digits(14, '0');
constexpr int kBad = BematechCode::InvalidParameter;
constexpr int kOrder = BematechCode::ExecutionError;

const std::vector<RefusedCall> kRefusedCalls{
    // Item arguments.
    {"code of 14", Stage::Selling, [](auto& p) { return sell(p, std::string(14, 'C'), "D", "1", "F", "0001000", 2, "00000100", "$", "00000000"); }, kBad},
    {"description of 30", Stage::Selling, [](auto& p) { return sell(p, "C", std::string(30, 'D'), "1", "F", "0001000", 2, "00000100", "$", "00000000"); }, kBad},
    {"unknown aliquota", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "4", "F", "0001000", 2, "00000100", "$", "00000000"); }, BematechCode::AliquotaNotProgrammed},
    {"empty aliquota", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "", "F", "0001000", 2, "00000100", "$", "00000000"); }, BematechCode::AliquotaNotProgrammed},
    {"quantity kind", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "X", "0001000", 2, "00000100", "$", "00000000"); }, kBad},
    {"quantity of 6", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "001000", 2, "00000100", "$", "00000000"); }, kBad},
    {"quantity of 8", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "00001000", 2, "00000100", "$", "00000000"); }, kBad},
    {"quantity not digits", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001.50", 2, "00000100", "$", "00000000"); }, kBad},
    {"negative quantity", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "-001500", 2, "00000100", "$", "00000000"); }, kBad},
    {"zero quantity", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0000000", 2, "00000100", "$", "00000000"); }, kBad},
    {"price decimals", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 4, "00000100", "$", "00000000"); }, kBad},
    {"price of 7", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "0000100", "$", "00000000"); }, kBad},
    {"price with blank", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, " 0000100", "$", "00000000"); }, kBad},
    {"zero price", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000000", "$", "00000000"); }, kBad},
    {"discount kind", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000100", "#", "00000000"); }, kBad},
    {"discount of 9", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000100", "$", "000000000"); }, kBad},
    {"discount above amount", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000100", "$", "00000101"); }, kBad},
    {"discount above 100 %", Stage::Selling, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000100", "%", "00010001"); }, kBad},
    {"sale with no document", Stage::NoDocument, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000100", "$", "00000000"); }, kOrder},
    {"sale after closing start", Stage::Closing, [](auto& p) { return sell(p, "C", "D", "1", "F", "0001000", 2, "00000100", "$", "00000000"); }, kOrder},
    {"long description of 201", Stage::Selling, [](auto& p) { return p.Bematech_FI_ExtenderDescripcionArticulo(std::string(201, 'D')); }, kBad},
    {"long description with no document", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_ExtenderDescripcionArticulo("D"); }, kOrder},
    // Opening.
    {"RUC of 18", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_AbreComprobanteDeVentaEx(std::string(18, '8'), "N", "A"); }, kBad},
    {"name of 151", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_AbreComprobanteDeVentaEx("8", std::string(151, 'N'), "A"); }, kBad},
    {"address of 134", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_AbreComprobanteDeVentaEx("8", "N", std::string(134, 'A')); }, kBad},
    {"second document", Stage::Opened, [](auto& p) { return p.Bematech_FI_AbreComprobanteDeVentaEx("8", "N", "A"); }, kOrder},
    {"credit note without reference", Stage::NoDocument, [](auto& p) { return creditNote(p, "", "15", "03", "24", "00", ""); }, kBad},
    {"credit note day 32", Stage::NoDocument, [](auto& p) { return creditNote(p, "0001234", "32", "03", "24", "00", ""); }, kBad},
    {"credit note 30 February", Stage::NoDocument, [](auto& p) { return creditNote(p, "0001234", "30", "02", "24", "00", ""); }, kBad},
    {"credit note month 13", Stage::NoDocument, [](auto& p) { return creditNote(p, "0001234", "15", "13", "24", "00", ""); }, kBad},
    {"credit note year of 4", Stage::NoDocument, [](auto& p) { return creditNote(p, "0001234", "15", "03", "2024", "00", ""); }, kBad},
    {"credit note hour 24", Stage::NoDocument, [](auto& p) { return creditNote(p, "0001234", "15", "03", "24", "24", ""); }, kBad},
    {"credit note COO of 7", Stage::NoDocument, [](auto& p) { return creditNote(p, "0001234", "15", "03", "24", "00", "1234567"); }, kBad},
    // Closing.
    {"closing with no item", Stage::Opened, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("D", "%", "0"); }, kOrder},
    {"closing twice", Stage::Closing, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("D", "%", "0"); }, kOrder},
    {"closing kind", Stage::Selling, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("X", "%", "0"); }, kBad},
    {"closing mode", Stage::Selling, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("D", "#", "0"); }, kBad},
    {"closing value not digits", Stage::Selling, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("D", "%", "1O"); }, kBad},
    {"closing percent of 5", Stage::Selling, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("D", "%", "10000"); }, kBad},
    {"closing discount above total", Stage::Selling, [](auto& p) { return p.Bematech_FI_IniciaCierreCupon("D", "$", "1001"); }, kBad},
    // Payments and finish.
    {"payment before closing start", Stage::Selling, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001000"); }, kOrder},
    {"payment with no document", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001000"); }, kOrder},
    {"payment amount of 13", Stage::Closing, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago("EFECTIVO", "0000000001000"); }, kBad},
    {"payment amount not digits", Stage::Closing, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago("EFECTIVO", "000000000010.0"); }, kBad},
    {"payment amount zero", Stage::Closing, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago("EFECTIVO", k14Digits); }, kBad},
    {"payment form empty", Stage::Closing, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago("", "00000000001000"); }, BematechCode::PaymentFormNotProgrammed},
    {"payment form of 101", Stage::Closing, [](auto& p) { return p.Bematech_FI_EfectuaFormaPago(std::string(101, 'F'), "00000000001000"); }, kBad},
    {"finish before payments cover", Stage::Closing, [](auto& p) { return p.Bematech_FI_FinalizarCierreCupon(""); }, kOrder},
    {"finish before closing start", Stage::Selling, [](auto& p) { return p.Bematech_FI_FinalizarCierreCupon(""); }, kOrder},
    // Other calls.
    {"X report with a document open", Stage::Selling, [](auto& p) { return p.Bematech_FI_LecturaX(); }, kOrder},
    {"Z report with a document open", Stage::Opened, [](auto& p) { return p.Bematech_FI_ReduccionZ("", ""); }, kOrder},
    {"Z report date", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_ReduccionZ("320324", ""); }, kBad},
    {"Z report time", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_ReduccionZ("", "1030"); }, kBad},
    {"copy with a document open", Stage::Selling, [](auto& p) { return p.Bematech_FI_CopiaUltimaFactura(); }, kOrder},
    {"cut mode", Stage::NoDocument, [](auto& p) { return p.Bematech_FI_AccionaGuillotinaMFD(2); }, kBad},
};

class VirtualPrinterRefusal : public BematechTestFolder {};

void reachStage(BematechLibrary& printer, Stage stage) {
    if (stage == Stage::NoDocument) return;
    ASSERT_EQ(printer.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "CLIENTE", "Ciudad"), BematechCode::Ok);
    if (stage == Stage::Opened) return;
    ASSERT_EQ(sellItems(printer, {kTenUntaxed}), BematechCode::Ok);
    if (stage == Stage::Selling) return;
    ASSERT_EQ(printer.Bematech_FI_IniciaCierreCupon("D", "%", "0"), BematechCode::Ok);
}

// Completes the document with exactly the 10.00 item paid: this only succeeds when the
// refused call left the document as it was.
void finishFrom(BematechLibrary& printer, Stage stage) {
    if (stage == Stage::NoDocument) return;
    if (stage == Stage::Opened) {
        ASSERT_EQ(sellItems(printer, {kTenUntaxed}), BematechCode::Ok);
    }
    if (stage != Stage::Closing) {
        ASSERT_EQ(printer.Bematech_FI_IniciaCierreCupon("D", "%", "0"), BematechCode::Ok);
    }
    ASSERT_EQ(printer.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001000"), BematechCode::Ok);
    ASSERT_EQ(printer.Bematech_FI_FinalizarCierreCupon(""), BematechCode::Ok);
}

TEST_F(VirtualPrinterRefusal, BadCallsAreRefusedAndChangeNothing) {
    VirtualBematechPrinter printer(settings());
    int issued = 0;
    for (const RefusedCall& refused : kRefusedCalls) {
        SCOPED_TRACE(refused.what);
        reachStage(printer, refused.stage);
        EXPECT_EQ(refused.call(printer), refused.expected);

        int ack = 0, st1 = 0, st2 = 0;
        ASSERT_EQ(printer.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2), BematechCode::Ok);
        EXPECT_EQ(ack, 21) << "the status tells the last command was refused";
        EXPECT_EQ(st1 & 2, 2);

        finishFrom(printer, refused.stage);
        if (refused.stage != Stage::NoDocument) ++issued;
        EXPECT_EQ(invoiceCounter(printer), std::string(6 - std::to_string(issued).size(), '0') + std::to_string(issued));
        EXPECT_EQ(creditNoteCounter(printer), "000000");
    }
}

}  // namespace

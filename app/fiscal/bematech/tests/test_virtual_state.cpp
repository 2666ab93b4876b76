// What the virtual printer keeps across objects, its settings, and its injected faults.

#include "BematechTestFolder.h"
#include "VirtualBematechPrinter.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace fiscal;
using namespace fiscal::testing;
using ::testing::HasSubstr;

namespace {

const ItemCall kTenUntaxed{"A", "ITEM", "FF", "0001000", "00001000", "00000000"};
const std::vector<PaymentCall> kPaidTen{{"EFECTIVO", "00000000001000"}};

class VirtualPrinterState : public BematechTestFolder {};

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(VirtualPrinterState, NumbersAndDayTotalsGoOnInANewObject) {
    {
        VirtualBematechPrinter printer(settings());
        ASSERT_EQ(printInvoice(printer, {kTenUntaxed}, kPaidTen), BematechCode::Ok);
        ASSERT_EQ(printCreditNote(printer, {kTenUntaxed}, kPaidTen), BematechCode::Ok);
        ASSERT_EQ(printer.Bematech_FI_ReduccionZ("", ""), BematechCode::Ok);
        ASSERT_EQ(printInvoice(printer, {kTenUntaxed}, kPaidTen), BematechCode::Ok);
    }
    VirtualBematechPrinter printer(settings());
    EXPECT_EQ(invoiceCounter(printer), "000002");
    EXPECT_EQ(creditNoteCounter(printer), "000001");
    ASSERT_EQ(printer.Bematech_FI_CopiaUltimaFactura(), BematechCode::Ok) << "the last document survives too";
    ASSERT_EQ(printInvoice(printer, {kTenUntaxed}, kPaidTen), BematechCode::Ok);
    ASSERT_EQ(printer.Bematech_FI_ReduccionZ("", ""), BematechCode::Ok);

    const std::string tape = readText(printer.journalPath());
    EXPECT_THAT(tape, HasSubstr("FACTURA 00000003"));
    const std::string secondZ = tape.substr(tape.find("REDUCCION Z 0002"));
    EXPECT_THAT(secondZ, HasSubstr(tapeLine("Facturas", "2 doc."))) << "both invoices after the first Z";
    EXPECT_THAT(secondZ, HasSubstr(tapeLine("Gran total", "30.00")));
}

// The service, the window and the Z report timer each keep an object on the same folder.
TEST_F(VirtualPrinterState, ObjectsOnOneFolderEachSeeWhatTheOthersPrinted) {
    VirtualBematechPrinter service(settings());
    VirtualBematechPrinter timer(settings());
    ASSERT_EQ(printInvoice(service, {kTenUntaxed}, kPaidTen), BematechCode::Ok);
    ASSERT_EQ(timer.Bematech_FI_ReduccionZ("", ""), BematechCode::Ok);
    ASSERT_EQ(printInvoice(service, {kTenUntaxed}, kPaidTen), BematechCode::Ok);
    ASSERT_EQ(service.Bematech_FI_ReduccionZ("", ""), BematechCode::Ok);

    const std::string tape = readText(service.journalPath());
    EXPECT_EQ(countOf(tape, "REDUCCION Z 0001"), 1);
    EXPECT_EQ(countOf(tape, "REDUCCION Z 0002"), 1);
    const std::string secondZ = tape.substr(tape.find("REDUCCION Z 0002"));
    EXPECT_THAT(secondZ, HasSubstr(tapeLine("Facturas", "1 doc."))) << "the first day's sale is not reported again";
    EXPECT_EQ(invoiceCounter(timer), "000002");
}

TEST_F(VirtualPrinterState, AnOpenDocumentKeepsThePrinterForItsObject) {
    using namespace std::chrono_literals;
    VirtualBematechPrinter service(settings());
    VirtualBematechSettings quick = settings();
    quick.busyWait = 50ms;
    VirtualBematechPrinter timer(quick);
    ASSERT_EQ(service.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "CLIENTE", "Ciudad"), BematechCode::Ok);
    EXPECT_EQ(timer.Bematech_FI_ReduccionZ("", ""), BematechCode::PortOpenError);
    EXPECT_EQ(timer.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "OTRO", "Ciudad"), BematechCode::PortOpenError);
    ASSERT_EQ(sellItems(service, {kTenUntaxed}), BematechCode::Ok);
    ASSERT_EQ(service.Bematech_FI_IniciaCierreCupon("D", "%", "0"), BematechCode::Ok);
    ASSERT_EQ(service.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001000"), BematechCode::Ok);
    ASSERT_EQ(service.Bematech_FI_FinalizarCierreCupon(""), BematechCode::Ok);

    ASSERT_EQ(timer.Bematech_FI_ReduccionZ("", ""), BematechCode::Ok);
    const std::string tape = readText(service.journalPath());
    EXPECT_THAT(tape.substr(tape.find("REDUCCION Z 0001")), HasSubstr(tapeLine("Facturas", "1 doc.")));
    EXPECT_EQ(countOf(tape, "OTRO"), 0);
}

TEST_F(VirtualPrinterState, UnreadableStateIsRefusedRatherThanRestartingTheNumbers) {
    std::filesystem::create_directories(settings().folder);
    // Not a number; a counter the printer cannot have (the next invoice would be numbered -4 or
    // past 6 digits); an amount whose sums would overflow.
    for (const char* line : {"lastInvoice=12x", "lastInvoice=-5", "lastCreditNote=1000000",
                             "grandTotal=-9223372036854775808"}) {
        std::ofstream(settings().folder / VirtualBematechPrinter::kStateFile) << "format=1\n" << line << "\n";
        try {
            VirtualBematechPrinter printer(settings());
            ADD_FAILURE() << "a damaged state file was accepted: " << line;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("state.txt"));
            EXPECT_THAT(error.what(), HasSubstr(line));
        }
    }
}

TEST_F(VirtualPrinterState, StateThatCannotBeSavedLeavesTheDocumentOpenAndUnnumbered) {
    VirtualBematechPrinter printer(settings());
    ASSERT_EQ(printer.Bematech_FI_AbreComprobanteDeVentaEx("", "CLIENTE", ""), BematechCode::Ok);
    ASSERT_EQ(sellItems(printer, {kTenUntaxed}), BematechCode::Ok);
    ASSERT_EQ(printer.Bematech_FI_IniciaCierreCupon("D", "%", "0"), BematechCode::Ok);
    ASSERT_EQ(printer.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001000"), BematechCode::Ok);

    const std::filesystem::path blocker = settings().folder / "state.txt.tmp";
    std::filesystem::create_directory(blocker);
    EXPECT_EQ(printer.Bematech_FI_FinalizarCierreCupon(""), BematechCode::StatusFileError);
    EXPECT_EQ(invoiceCounter(printer), "000000");
    EXPECT_THAT(readText(printer.callLogPath()), HasSubstr("Bematech_FI_FinalizarCierreCupon(\"\") = -8 (cannot create"));

    std::filesystem::remove(blocker);
    EXPECT_EQ(printer.Bematech_FI_FinalizarCierreCupon(""), BematechCode::Ok);
    EXPECT_EQ(invoiceCounter(printer), "000001");
    const std::string lastDocument = readText(settings().folder / VirtualBematechPrinter::kLastDocumentFile);
    EXPECT_EQ(lastDocument.find("CAMBIO"), lastDocument.rfind("CAMBIO")) << "one footer, not the failed one too";
}

TEST_F(VirtualPrinterState, SettingsOutOfRangeAreRefused) {
    const std::vector<std::pair<const char*, std::function<void(VirtualBematechSettings&)>>> badSettings{
        {"no folder", [](auto& s) { s.folder.clear(); }},
        {"empty serial", [](auto& s) { s.serial.clear(); }},
        {"serial of 16", [](auto& s) { s.serial = std::string(16, 'S'); }},
        {"rate above 100", [](auto& s) { s.aliquotaRates["1"] = 100.5; }},
        {"negative rate", [](auto& s) { s.aliquotaRates["1"] = -1; }},
        {"aliquota of 3", [](auto& s) { s.aliquotaRates["ABC"] = 5; }},
    };
    for (const auto& [what, spoil] : badSettings) {
        SCOPED_TRACE(what);
        VirtualBematechSettings spoilt = settings();
        spoil(spoilt);
        EXPECT_THROW(VirtualBematechPrinter{spoilt}, std::invalid_argument);
    }
}

TEST_F(VirtualPrinterState, ConfiguredRatesAndSerialAreUsed) {
    VirtualBematechSettings configured = settings();
    configured.serial = "ZZ0000000777";
    configured.aliquotaRates = {{"FF", 0.0}, {"1", 5.0}, {"4", 12.5}};
    VirtualBematechPrinter printer(configured);

    std::string serial;
    ASSERT_EQ(printer.Bematech_FI_NumeroSerie(serial), BematechCode::Ok);
    EXPECT_EQ(serial, "ZZ0000000777   ");
    // 10.00 at 5 % and 10.00 at 12.5 %: 10.50 + 11.25.
    EXPECT_EQ(printInvoice(printer, {{"A", "ITEM", "1", "0001000", "00001000", "00000000"},
                                     {"B", "ITEM", "4", "0001000", "00001000", "00000000"}},
                           {{"EFECTIVO", "00000000002174"}}),
              BematechCode::ExecutionError);
    ASSERT_EQ(printer.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000000001"), BematechCode::Ok);
    ASSERT_EQ(printer.Bematech_FI_FinalizarCierreCupon(""), BematechCode::Ok);
    EXPECT_THAT(readText(printer.journalPath()), HasSubstr(tapeLine("TOTAL", "21.75")));

    ASSERT_EQ(printer.Bematech_FI_AbreComprobanteDeVentaEx("", "CLIENTE", ""), BematechCode::Ok);
    EXPECT_EQ(sellItems(printer, {{"C", "ITEM", "2", "0001000", "00001000", "00000000"}}),
              BematechCode::AliquotaNotProgrammed);
}

TEST_F(VirtualPrinterState, FaultAtTheNthCallFailsThatCallOnly) {
    VirtualBematechSettings faulty = settings();
    faulty.failAtCall = 9;  // status, date, serial, counter, open, long description, sale, closing, payment: the payment
    faulty.failCode = BematechCode::PrinterOffline;
    VirtualBematechPrinter printer(faulty);

    EXPECT_EQ(printInvoice(printer, {kTenUntaxed}, kPaidTen), BematechCode::PrinterOffline);
    EXPECT_EQ(printer.Bematech_FI_FinalizarCierreCupon(""), BematechCode::ExecutionError) << "the payment was not taken";
    ASSERT_EQ(printer.Bematech_FI_EfectuaFormaPago("EFECTIVO", "00000000001000"), BematechCode::Ok);
    ASSERT_EQ(printer.Bematech_FI_FinalizarCierreCupon(""), BematechCode::Ok);
    EXPECT_EQ(invoiceCounter(printer), "000001");
    EXPECT_THAT(readText(printer.callLogPath()),
                HasSubstr("#9 2024-03-15 10:30:00 Bematech_FI_EfectuaFormaPago(\"EFECTIVO\", \"00000000001000\") = -6\n"));
}

TEST_F(VirtualPrinterState, PrinterThatDoesNotAnswerFailsEveryCall) {
    for (int code : {BematechCode::CommunicationError, BematechCode::PortOpenError, BematechCode::PrinterOffline}) {
        SCOPED_TRACE(code);
        VirtualBematechSettings silent = settings();
        silent.noAnswer = true;
        silent.noAnswerCode = code;
        VirtualBematechPrinter printer(silent);
        int ack = 0, st1 = 0, st2 = 0;
        std::string counter;
        EXPECT_EQ(printer.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2), code);
        EXPECT_EQ(printer.Bematech_FI_AbrePuertaSerial(), code);
        EXPECT_EQ(printer.Bematech_FI_ContadorCuponFiscalMFD(counter), code);
        EXPECT_EQ(printInvoice(printer, {kTenUntaxed}, kPaidTen), code);
        EXPECT_EQ(printer.Bematech_FI_LecturaX(), code);
    }
    EXPECT_FALSE(std::filesystem::exists(settings().folder / VirtualBematechPrinter::kJournalFile));
}

TEST_F(VirtualPrinterState, PaperOutShowsInTheStatusAndStopsPrinting) {
    VirtualBematechSettings noPaper = settings();
    noPaper.paperOut = true;
    VirtualBematechPrinter printer(noPaper);
    int ack = 0, st1 = 0, st2 = 0;
    ASSERT_EQ(printer.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2), BematechCode::Ok);
    EXPECT_EQ(st1 & 128, 128);
    EXPECT_EQ(printer.Bematech_FI_AbreComprobanteDeVentaEx("", "CLIENTE", ""), BematechCode::ExecutionError);
    EXPECT_EQ(printer.Bematech_FI_LecturaX(), BematechCode::ExecutionError);
    EXPECT_EQ(printer.Bematech_FI_ReduccionZ("", ""), BematechCode::ExecutionError);
    EXPECT_EQ(printer.Bematech_FI_CopiaUltimaFactura(), BematechCode::ExecutionError);
    EXPECT_EQ(printer.Bematech_FI_AnulaCupon(), BematechCode::Ok);
    EXPECT_EQ(invoiceCounter(printer), "000000");
}

}  // namespace

// Killed at any moment, the printer's tape and its memory agree when it starts again: every
// invoice on the tape is complete and counted, and nothing of one it never issued is left.
TEST_F(VirtualPrinterState, TapeAndStateAgreeAfterAKillAtAnyMoment) {
    std::mt19937 random(20261214);
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            VirtualBematechPrinter printer(settings());
            for (;;) printInvoice(printer, {kTenUntaxed, kTenUntaxed}, {{"EFECTIVO", "00000000002000"}});
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        VirtualBematechPrinter printer(settings());
        const int issued = std::stoi(invoiceCounter(printer));
        const std::string tape = readText(printer.journalPath());
        SCOPED_TRACE("after kill " + std::to_string(kill) + ", " + std::to_string(issued) + " issued");
        EXPECT_EQ(countOf(tape, "FACTURA 0"), issued) << "an invoice header the memory does not count";
        EXPECT_EQ(countOf(tape, "CAMBIO"), issued) << "an invoice footer the memory does not count";
        EXPECT_TRUE(issued == 0 || tape.rfind("CAMBIO") > tape.rfind("FACTURA 0")) << "the tape ends inside a document";
    }
}

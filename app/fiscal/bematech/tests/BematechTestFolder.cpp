/*
 * Drives a BematechLibrary the way a point-of-sale driver does: it reads status, date, serial and
 * counter, opens an invoice or credit note, sells items, starts closing, pays and finishes. Each
 * driver stops at the first code other than Ok and returns it, so a test can see which step was
 * refused. BematechTestFolder makes a unique temporary folder, removed with everything in it on
 * destruction, and gives settings pointing inside it with a fixed clock.
 */
#include "BematechTestFolder.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <functional>

namespace fiscal::testing {

namespace {

// Status, date, serial and counter as the driver reads them before a document.
int consult(BematechLibrary& printer, const std::function<int(std::string&)>& readCounter) {
    int ack = 0, st1 = 0, st2 = 0;
    // Outputs start as spaces at the library's widths: 6 for date, time and counter, 15 for the
    // serial.
    std::string date(6, ' '), time(6, ' '), serial(15, ' '), counter(6, ' ');
    // The braced list is evaluated left to right and in full before the loop, so all four reads
    // always run; the loop then returns the first failing code in that order.
    for (int code : {printer.Bematech_FI_VerificaEstadoImpresora(ack, st1, st2),
                     printer.Bematech_FI_FechaHoraImpresora(date, time), printer.Bematech_FI_NumeroSerie(serial),
                     readCounter(counter)})
        if (code != BematechCode::Ok) return code;
    return BematechCode::Ok;
}

int closeAndPay(BematechLibrary& printer, const std::vector<PaymentCall>& payments) {
    // Closing starts with value 0. Payments go in order, and the document is finished only when
    // every payment was accepted.
    if (int code = printer.Bematech_FI_IniciaCierreCupon("D", "%", "0"); code != BematechCode::Ok) return code;
    for (const PaymentCall& payment : payments)
        if (int code = printer.Bematech_FI_EfectuaFormaPago(payment.formName, payment.amount); code != BematechCode::Ok)
            return code;
    return printer.Bematech_FI_FinalizarCierreCupon("");
}

}  // namespace

// Builds a local wall-clock time; tm_isdst -1 lets mktime decide daylight saving. Example: year
// 2000, month 1 sets tm_year 100 and tm_mon 0.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Pads between the two parts to a 48-column tape line, so left "TOTAL" and right "10.00" get 38
// spaces. The two parts together must not exceed 48 characters.
std::string tapeLine(const std::string& left, const std::string& right) {
    return left + std::string(48 - left.size() - right.size(), ' ') + right;
}

BematechTestFolder::BematechTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bematech-test-XXXXXX").string();
    // mkdtemp replaces XXXXXX in place, so the path kept is the folder it actually created.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test folder");
    folder_ = pattern;
}

BematechTestFolder::~BematechTestFolder() { std::filesystem::remove_all(folder_); }

VirtualBematechSettings BematechTestFolder::settings() const {
    VirtualBematechSettings settings;
    // A subfolder that does not exist yet, so the printer's constructor has to create it.
    settings.folder = folder_ / "printer";
    // A fixed local time, so every call sees the same printer clock.
    settings.clock = [] { return localTime(2024, 3, 15, 10, 30, 0); };
    return settings;
}

int sellItems(BematechLibrary& printer, const std::vector<ItemCall>& items) {
    for (const ItemCall& item : items) {
        // The full description goes first as an extension, and the sale call then carries its
        // first 29 characters. Code, aliquota, quantity, unit price and discount come from the
        // item; the other arguments are fixed.
        int code = printer.Bematech_FI_ExtenderDescripcionArticulo(item.description);
        if (code == BematechCode::Ok)
            code = printer.Bematech_FI_VendeArticulo(item.code, item.description.substr(0, 29), item.aliquota, "F",
                                                     item.quantity, 2, item.unitPrice, "$", item.discount);
        if (code != BematechCode::Ok) return code;
    }
    return BematechCode::Ok;
}

int printInvoice(BematechLibrary& printer, const std::vector<ItemCall>& items,
                 const std::vector<PaymentCall>& payments) {
    if (int code = consult(printer, [&](std::string& c) { return printer.Bematech_FI_ContadorCuponFiscalMFD(c); });
        code != BematechCode::Ok)
        return code;
    if (int code = printer.Bematech_FI_AbreComprobanteDeVentaEx("8-123-456", "CLIENTE DE PRUEBA", "Ciudad");
        code != BematechCode::Ok)
        return code;
    if (int code = sellItems(printer, items); code != BematechCode::Ok) return code;
    return closeAndPay(printer, payments);
}

int printCreditNote(BematechLibrary& printer, const std::vector<ItemCall>& items,
                    const std::vector<PaymentCall>& payments) {
    if (int code = consult(printer, [&](std::string& c) { return printer.Bematech_FI_ContadorNotaDeCreditoMFD(c); });
        code != BematechCode::Ok)
        return code;
    if (int code = printer.Bematech_FI_AbreNotaDeCredito("CLIENTE DE PRUEBA", "0001234", "8-123-456", "15", "03", "24",
                                                         "00", "00", "00", "");
        code != BematechCode::Ok)
        return code;
    if (int code = sellItems(printer, items); code != BematechCode::Ok) return code;
    return closeAndPay(printer, payments);
}

std::string invoiceCounter(BematechLibrary& printer) {
    std::string counter(6, ' ');
    // EXPECT_EQ records a failure without stopping the test, and the buffer is returned either
    // way.
    EXPECT_EQ(printer.Bematech_FI_ContadorCuponFiscalMFD(counter), BematechCode::Ok);
    return counter;
}

std::string creditNoteCounter(BematechLibrary& printer) {
    std::string counter(6, ' ');
    EXPECT_EQ(printer.Bematech_FI_ContadorNotaDeCreditoMFD(counter), BematechCode::Ok);
    return counter;
}

}  // namespace fiscal::testing

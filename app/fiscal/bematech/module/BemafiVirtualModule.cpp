// The C functions of a Bematech printer library over one VirtualBematechPrinter, so that
// the loader can be run against a real shared library. The printer's folder comes from
// the environment variable BEMAFI_VIRTUAL_FOLDER; the other settings keep their defaults.

#pragma GCC visibility push(default)
#include "BemafiExports.h"
#pragma GCC visibility pop
#include "VirtualBematechPrinter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using fiscal::BematechLibrary;
namespace BematechCode = fiscal::BematechCode;

// Name of the environment variable that gives the printer's folder; it is read once, when the
// first C function needs the printer.
constexpr const char* kFolderVariable = "BEMAFI_VIRTUAL_FOLDER";

// Either a printer with failure Ok, or no printer and the code that every C function returns in
// its place.
struct Printer {
    std::unique_ptr<BematechLibrary> library;
    int failure = BematechCode::Ok;  // why there is no printer
};

// Builds the process's printer from the folder variable alone. An unset or empty variable gives
// ConfigurationNotFound. Any exception from the constructor gives StatusFileError; the header
// lists the causes as settings out of range, a folder that cannot be created or a state file that
// cannot be read. Both cases print one line on stderr.
Printer createPrinter() {
    const char* folder = std::getenv(kFolderVariable);
    if (!folder || !*folder) {
        std::fprintf(stderr, "bemafi_virtual: %s is not set\n", kFolderVariable);
        return {nullptr, BematechCode::ConfigurationNotFound};
    }
    try {
        fiscal::VirtualBematechSettings settings;
        settings.folder = folder;
        return {std::make_unique<fiscal::VirtualBematechPrinter>(std::move(settings)), BematechCode::Ok};
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bemafi_virtual: %s\n", error.what());
        return {nullptr, BematechCode::StatusFileError};
    }
}

// The one printer of the process, made on first use.
Printer& processPrinter() {
    // A function-local static is initialised once, even when first calls are concurrent. A failed
    // creation is kept: later calls return the same failure even after the variable is set, for
    // the rest of the process.
    static Printer printer = createPrinter();
    return printer;
}

// No exception may leave a C function.
template <class Call>
int withPrinter(Call&& call) {
    // With no printer, the stored failure code is returned without calling anything.
    Printer& printer = processPrinter();
    if (!printer.library) return printer.failure;
    try {
        // Any std::exception becomes ExecutionError, and its message goes to stderr.
        return call(*printer.library);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bemafi_virtual: %s\n", error.what());
        return BematechCode::ExecutionError;
    }
}

// A null pointer becomes an empty string, since std::string cannot be built from null; the
// printer's own checks then decide on the empty argument.
std::string text(const char* argument) { return argument ? argument : ""; }

// Writes exactly the buffer's width, no terminator.
void fill(char* buffer, const std::string& value, std::size_t width) {
    // Shorter values are padded with spaces and longer ones are cut, so exactly width bytes are
    // copied and the caller's buffer must hold at least width. Example: value "123" with width 6
    // writes "123" followed by three spaces.
    if (!buffer) return;
    std::string padded = value;
    padded.resize(width, ' ');
    std::memcpy(buffer, padded.data(), width);
}

template <class Read>
int readBuffer(char* buffer, std::size_t width, Read&& read) {
    // A null buffer is refused before the printer is looked up, so this check alone never creates
    // the printer.
    if (!buffer) return BematechCode::InvalidParameter;
    return withPrinter([&](BematechLibrary& printer) {
        std::string value;
        const int code = read(printer, value);
        // The buffer is written only on Ok; on failure the caller's bytes stay as they were.
        if (code == BematechCode::Ok) fill(buffer, value, width);
        return code;
    });
}

}  // namespace

extern "C" int Bematech_FI_VerificaEstadoImpresora(int* ack, int* st1, int* st2) {
    // Null outputs are refused here and never reach the printer object.
    if (!ack || !st1 || !st2) return BematechCode::InvalidParameter;
    return withPrinter([&](BematechLibrary& p) { return p.Bematech_FI_VerificaEstadoImpresora(*ack, *st1, *st2); });
}

extern "C" int Bematech_FI_AbrePuertaSerial(void) {
    return withPrinter([](BematechLibrary& p) { return p.Bematech_FI_AbrePuertaSerial(); });
}

extern "C" int Bematech_FI_CierraPuertaSerial(void) {
    return withPrinter([](BematechLibrary& p) { return p.Bematech_FI_CierraPuertaSerial(); });
}

extern "C" int Bematech_FI_FechaHoraImpresora(char* date6, char* time6) {
    if (!date6 || !time6) return BematechCode::InvalidParameter;
    return withPrinter([&](BematechLibrary& p) {
        std::string date, time;
        const int code = p.Bematech_FI_FechaHoraImpresora(date, time);
        // Both buffers are written only when the call succeeds, each to its own width.
        if (code == BematechCode::Ok) {
            fill(date6, date, fiscal::kBematechDateWidth);
            fill(time6, time, fiscal::kBematechTimeWidth);
        }
        return code;
    });
}

extern "C" int Bematech_FI_NumeroSerie(char* serial15) {
    return readBuffer(serial15, fiscal::kBematechSerialWidth,
                      [](BematechLibrary& p, std::string& value) { return p.Bematech_FI_NumeroSerie(value); });
}

extern "C" int Bematech_FI_ContadorCuponFiscalMFD(char* counter6) {
    return readBuffer(counter6, fiscal::kBematechCounterWidth, [](BematechLibrary& p, std::string& value) {
        return p.Bematech_FI_ContadorCuponFiscalMFD(value);
    });
}

extern "C" int Bematech_FI_ContadorNotaDeCreditoMFD(char* counter6) {
    return readBuffer(counter6, fiscal::kBematechCounterWidth, [](BematechLibrary& p, std::string& value) {
        return p.Bematech_FI_ContadorNotaDeCreditoMFD(value);
    });
}

// Null arguments reach the printer as empty strings, as with every text argument below.
extern "C" int Bematech_FI_AbreComprobanteDeVentaEx(const char* ruc, const char* name, const char* address) {
    return withPrinter([&](BematechLibrary& p) {
        return p.Bematech_FI_AbreComprobanteDeVentaEx(text(ruc), text(name), text(address));
    });
}

extern "C" int Bematech_FI_AbreNotaDeCredito(const char* name, const char* referenceNumber, const char* ruc,
                                                const char* day, const char* month, const char* year,
                                                const char* hour, const char* minute, const char* second,
                                                const char* cooCancel) {
    return withPrinter([&](BematechLibrary& p) {
        return p.Bematech_FI_AbreNotaDeCredito(text(name), text(referenceNumber), text(ruc), text(day), text(month),
                                               text(year), text(hour), text(minute), text(second), text(cooCancel));
    });
}

extern "C" int Bematech_FI_ExtenderDescripcionArticulo(const char* description) {
    return withPrinter(
        [&](BematechLibrary& p) { return p.Bematech_FI_ExtenderDescripcionArticulo(text(description)); });
}

extern "C" int Bematech_FI_VendeArticulo(const char* code, const char* description, const char* aliquota,
                                            const char* quantityKind, const char* quantity, int decimals,
                                            const char* unitPrice, const char* discountKind, const char* discount) {
    // decimals is passed as given; only the text arguments go through text().
    return withPrinter([&](BematechLibrary& p) {
        return p.Bematech_FI_VendeArticulo(text(code), text(description), text(aliquota), text(quantityKind),
                                           text(quantity), decimals, text(unitPrice), text(discountKind),
                                           text(discount));
    });
}

extern "C" int Bematech_FI_IniciaCierreCupon(const char* kind, const char* mode, const char* value) {
    return withPrinter(
        [&](BematechLibrary& p) { return p.Bematech_FI_IniciaCierreCupon(text(kind), text(mode), text(value)); });
}

extern "C" int Bematech_FI_EfectuaFormaPago(const char* formName, const char* amount) {
    return withPrinter(
        [&](BematechLibrary& p) { return p.Bematech_FI_EfectuaFormaPago(text(formName), text(amount)); });
}

extern "C" int Bematech_FI_FinalizarCierreCupon(const char* message) {
    return withPrinter([&](BematechLibrary& p) { return p.Bematech_FI_FinalizarCierreCupon(text(message)); });
}

extern "C" int Bematech_FI_AnulaCupon(void) {
    return withPrinter([](BematechLibrary& p) { return p.Bematech_FI_AnulaCupon(); });
}

extern "C" int Bematech_FI_AccionaGaveta(void) {
    return withPrinter([](BematechLibrary& p) { return p.Bematech_FI_AccionaGaveta(); });
}

extern "C" int Bematech_FI_CopiaUltimaFactura(void) {
    return withPrinter([](BematechLibrary& p) { return p.Bematech_FI_CopiaUltimaFactura(); });
}

extern "C" int Bematech_FI_AccionaGuillotinaMFD(int mode) {
    return withPrinter([&](BematechLibrary& p) { return p.Bematech_FI_AccionaGuillotinaMFD(mode); });
}

extern "C" int Bematech_FI_LecturaX(void) {
    return withPrinter([](BematechLibrary& p) { return p.Bematech_FI_LecturaX(); });
}

extern "C" int Bematech_FI_ReduccionZ(const char* date, const char* time) {
    return withPrinter([&](BematechLibrary& p) { return p.Bematech_FI_ReduccionZ(text(date), text(time)); });
}

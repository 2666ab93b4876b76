/*
 * Binds a vendor shared library at run time and exposes it as a BematechLibrary.
 * loadBematechLibrary opens the library with dlopen and resolves every export listed by
 * BEMAFI_FOR_EACH_EXPORT into an ExportTable of function pointers. It hands both to
 * LoadedBematechLibrary, which owns the handle, so the library stays mapped while the pointers can
 * be called. Each override forwards std::string arguments as C strings. Output texts pass through
 * fixed-width OutputBuffers that are copied into the caller's strings after the call.
 */
#include "BematechLibraryLoader.h"

#include "BemafiExports.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace fiscal {

namespace {

// Each pointer is typed with decltype of the C declaration, so its signature follows the exports
// header exactly. Every pointer starts null until bound.
struct ExportTable {
#define BEMAFI_DECLARE_POINTER(name) decltype(&::name) name = nullptr;
    BEMAFI_FOR_EACH_EXPORT(BEMAFI_DECLARE_POINTER)
#undef BEMAFI_DECLARE_POINTER
};

// A std::unique_ptr does not call its deleter on a null pointer, so dlclose runs only for a handle
// dlopen actually returned.
struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// An output buffer of the documented width: spaces, with a terminator the library may
// not overwrite, read back up to the first NUL the library wrote.
class OutputBuffer {
public:
    // Example with width 6: six spaces, then a NUL at index 6. The library writes the six
    // characters before the NUL and leaves the terminator intact.
    explicit OutputBuffer(std::size_t width) : width_(width), bytes_(width + 1, ' ') { bytes_[width] = '\0'; }
    char* data() { return bytes_.data(); }
    // strnlen stops at width even when the library writes no terminator. If the library writes a
    // NUL earlier, the text ends there.
    void copyTo(std::string& text) const { text.assign(bytes_.data(), strnlen(bytes_.data(), width_)); }

private:
    std::size_t width_;
    std::vector<char> bytes_;
};

// handle_ is declared before f_ and is therefore destroyed after it. The library is unloaded only
// once the object holding its pointers is gone.
class LoadedBematechLibrary final : public BematechLibrary {
public:
    LoadedBematechLibrary(LibraryHandle handle, const ExportTable& exports)
        : handle_(std::move(handle)), f_(exports) {}

    // The references are passed as addresses, so the library writes the status values straight
    // into the caller's ints.
    int Bematech_FI_VerificaEstadoImpresora(int& ack, int& st1, int& st2) override {
        return f_.Bematech_FI_VerificaEstadoImpresora(&ack, &st1, &st2);
    }
    int Bematech_FI_AbrePuertaSerial() override { return f_.Bematech_FI_AbrePuertaSerial(); }
    int Bematech_FI_CierraPuertaSerial() override { return f_.Bematech_FI_CierraPuertaSerial(); }

    int Bematech_FI_FechaHoraImpresora(std::string& date, std::string& time) override {
        OutputBuffer dateBuffer(kBematechDateWidth), timeBuffer(kBematechTimeWidth);
        const int code = f_.Bematech_FI_FechaHoraImpresora(dateBuffer.data(), timeBuffer.data());
        dateBuffer.copyTo(date);
        timeBuffer.copyTo(time);
        return code;
    }
    int Bematech_FI_NumeroSerie(std::string& buffer) override {
        return readInto(f_.Bematech_FI_NumeroSerie, kBematechSerialWidth, buffer);
    }
    int Bematech_FI_ContadorCuponFiscalMFD(std::string& buffer) override {
        return readInto(f_.Bematech_FI_ContadorCuponFiscalMFD, kBematechCounterWidth, buffer);
    }
    int Bematech_FI_ContadorNotaDeCreditoMFD(std::string& buffer) override {
        return readInto(f_.Bematech_FI_ContadorNotaDeCreditoMFD, kBematechCounterWidth, buffer);
    }

    int Bematech_FI_AbreComprobanteDeVentaEx(const std::string& ruc, const std::string& name,
                                             const std::string& address) override {
        // Each c_str pointer refers to a caller-held string and stays valid for the whole
        // synchronous call.
        return f_.Bematech_FI_AbreComprobanteDeVentaEx(ruc.c_str(), name.c_str(), address.c_str());
    }
    int Bematech_FI_AbreNotaDeCredito(const std::string& name, const std::string& referenceNumber,
                                      const std::string& ruc, const std::string& day, const std::string& month,
                                      const std::string& year, const std::string& hour, const std::string& minute,
                                      const std::string& second, const std::string& cooCancel) override {
        return f_.Bematech_FI_AbreNotaDeCredito(name.c_str(), referenceNumber.c_str(), ruc.c_str(), day.c_str(),
                                                month.c_str(), year.c_str(), hour.c_str(), minute.c_str(),
                                                second.c_str(), cooCancel.c_str());
    }
    int Bematech_FI_ExtenderDescripcionArticulo(const std::string& description) override {
        return f_.Bematech_FI_ExtenderDescripcionArticulo(description.c_str());
    }
    int Bematech_FI_VendeArticulo(const std::string& code, const std::string& description,
                                  const std::string& aliquota, const std::string& quantityKind,
                                  const std::string& quantity, int decimals, const std::string& unitPrice,
                                  const std::string& discountKind, const std::string& discount) override {
        return f_.Bematech_FI_VendeArticulo(code.c_str(), description.c_str(), aliquota.c_str(),
                                            quantityKind.c_str(), quantity.c_str(), decimals, unitPrice.c_str(),
                                            discountKind.c_str(), discount.c_str());
    }
    int Bematech_FI_IniciaCierreCupon(const std::string& kind, const std::string& mode,
                                      const std::string& value) override {
        return f_.Bematech_FI_IniciaCierreCupon(kind.c_str(), mode.c_str(), value.c_str());
    }
    int Bematech_FI_EfectuaFormaPago(const std::string& formName, const std::string& amount) override {
        return f_.Bematech_FI_EfectuaFormaPago(formName.c_str(), amount.c_str());
    }
    int Bematech_FI_FinalizarCierreCupon(const std::string& message) override {
        return f_.Bematech_FI_FinalizarCierreCupon(message.c_str());
    }
    int Bematech_FI_AnulaCupon() override { return f_.Bematech_FI_AnulaCupon(); }
    int Bematech_FI_AccionaGaveta() override { return f_.Bematech_FI_AccionaGaveta(); }
    int Bematech_FI_CopiaUltimaFactura() override { return f_.Bematech_FI_CopiaUltimaFactura(); }
    int Bematech_FI_AccionaGuillotinaMFD(int mode) override { return f_.Bematech_FI_AccionaGuillotinaMFD(mode); }
    int Bematech_FI_LecturaX() override { return f_.Bematech_FI_LecturaX(); }
    int Bematech_FI_ReduccionZ(const std::string& date, const std::string& time) override {
        return f_.Bematech_FI_ReduccionZ(date.c_str(), time.c_str());
    }

private:
    // This is shared by the three exports with the int(char*) signature; width picks the
    // documented buffer size.
    static int readInto(int (*function)(char*), std::size_t width, std::string& text) {
        OutputBuffer buffer(width);
        const int code = function(buffer.data());
        buffer.copyTo(text);
        return code;
    }

    LibraryHandle handle_;
    ExportTable f_;
};

}  // namespace

std::unique_ptr<BematechLibrary> loadBematechLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW resolves all of the library's undefined symbols at load, so a missing dependency
    // fails here and not at the first call. RTLD_LOCAL keeps its symbols out of later lookups by
    // other libraries.
    LibraryHandle handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        // The message names the path and the reason dlerror reports. The handle is null here, so
        // nothing is closed.
        error = "No se pudo cargar la biblioteca fiscal \"" + path + "\": " + dlerror();
        return nullptr;
    }
    ExportTable exports;
// Each expansion looks up one export by its own name. On the first missing one it returns early,
// and the unique_ptr closes the library.
#define BEMAFI_BIND(name)                                                                                    \
    exports.name = reinterpret_cast<decltype(exports.name)>(dlsym(handle.get(), #name));                    \
    if (!exports.name) {                                                                                     \
        error = "La biblioteca fiscal \"" + path + "\" no contiene la funcion " #name;                       \
        return nullptr;                                                                                      \
    }
    BEMAFI_FOR_EACH_EXPORT(BEMAFI_BIND)
#undef BEMAFI_BIND
    error.clear();
    // The handle moves into the object, which takes over the unloading. error is emptied just
    // before, on success only.
    return std::make_unique<LoadedBematechLibrary>(std::move(handle), exports);
}

}  // namespace fiscal

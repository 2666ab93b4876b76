// The virtual printer behind the C functions of the vendor library, so that the loader
// can be pointed at it. Its folder is TFHKA_VIRTUAL_FOLDER, or the current folder.

#include "HkaCodes.h"
#include "VirtualHkaPrinter.h"

#include <cstdlib>
#include <memory>

#define TFHKA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::unique_ptr<fiscal::VirtualHkaPrinter> printer;

fiscal::VirtualHkaPrinter& virtualPrinter()
{
    if (!printer) {
        fiscal::VirtualHkaSettings settings;
        const char* folder = std::getenv("TFHKA_VIRTUAL_FOLDER");
        settings.folder = folder && *folder ? folder : ".";
        printer = std::make_unique<fiscal::VirtualHkaPrinter>(settings);
    }
    return *printer;
}

// No exception may cross the C boundary.
template <class Call>
int guarded(Call call)
{
    try {
        return call(virtualPrinter()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// A printer that cannot start (unusable folder or state file) reports a fiscal-memory error.
template <class Call>
int guardedWithCodes(int* status, int* error, Call call)
{
    if (!status || !error)
        return 0;
    *status = fiscal::hka::status::Unknown;
    *error = fiscal::hka::error::FiscalMemory;
    return guarded([&](fiscal::VirtualHkaPrinter& p) { return call(p, *status, *error); });
}

}  // namespace

TFHKA_EXPORT int OpenFpctrl(const char* port)
{
    return guarded([&](fiscal::VirtualHkaPrinter& p) { return p.OpenFpctrl(port ? port : ""); });
}

TFHKA_EXPORT int CloseFpctrl(void)
{
    return guarded([](fiscal::VirtualHkaPrinter& p) { return p.CloseFpctrl(); });
}

TFHKA_EXPORT int CheckFprinter(void)
{
    return guarded([](fiscal::VirtualHkaPrinter& p) { return p.CheckFprinter(); });
}

TFHKA_EXPORT int ReadFpStatus(int* status, int* error)
{
    return guardedWithCodes(status, error, [](auto& p, int& s, int& e) { return p.ReadFpStatus(s, e); });
}

TFHKA_EXPORT int SendCmd(int* status, int* error, const char* cmd)
{
    return guardedWithCodes(status, error, [&](auto& p, int& s, int& e) { return p.SendCmd(s, e, cmd ? cmd : ""); });
}

TFHKA_EXPORT int UploadStatusCmd(int* status, int* error, const char* cmd, const char* file)
{
    return guardedWithCodes(status, error, [&](auto& p, int& s, int& e) {
        return p.UploadStatusCmd(s, e, cmd ? cmd : "", file ? file : "");
    });
}

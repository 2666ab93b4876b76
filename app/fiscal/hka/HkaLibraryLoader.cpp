/*
 * Opens a vendor shared library with dlopen, looks up its six C functions by name, and wraps the
 * pointers in an HkaLibrary whose methods pass strings as C strings and turn non-zero results into
 * true. The wrapper owns the library handle, so the pointers stay usable for as long as the object
 * lives.
 */
#include "HkaLibraryLoader.h"

#include <dlfcn.h>

namespace fiscal {
namespace {

// Deleter for the unique_ptr holding the dlopen handle, so every early return closes the library.
struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

struct HkaFunctions {
    int (*openFpctrl)(const char*) = nullptr;
    int (*closeFpctrl)() = nullptr;
    int (*checkFprinter)() = nullptr;
    int (*readFpStatus)(int*, int*) = nullptr;
    int (*sendCmd)(int*, int*, const char*) = nullptr;
    int (*uploadStatusCmd)(int*, int*, const char*, const char*) = nullptr;
};

class LoadedHkaLibrary final : public HkaLibrary {
public:
    LoadedHkaLibrary(LibraryHandle handle, const HkaFunctions& functions)
        : handle_(std::move(handle)), f_(functions)
    {
    }

    bool OpenFpctrl(const std::string& port) override { return f_.openFpctrl(port.c_str()) != 0; }
    bool CloseFpctrl() override { return f_.closeFpctrl() != 0; }
    bool CheckFprinter() override { return f_.checkFprinter() != 0; }
    bool ReadFpStatus(int& status, int& error) override { return f_.readFpStatus(&status, &error) != 0; }
    bool SendCmd(int& status, int& error, const std::string& command) override
    {
        return f_.sendCmd(&status, &error, command.c_str()) != 0;
    }
    bool UploadStatusCmd(int& status, int& error, const std::string& command, const std::string& answerFile) override
    {
        return f_.uploadStatusCmd(&status, &error, command.c_str(), answerFile.c_str()) != 0;
    }

private:
    LibraryHandle handle_;
    HkaFunctions f_;
};

template <class Function>
bool bind(void* handle, const char* name, Function& function, const std::string& path, std::string& error)
{
    // POSIX permits converting the void* from dlsym to a function pointer.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = "La libreria de impresora '" + path + "' no tiene la funcion '" + name + "'";
    return function != nullptr;
}

}  // namespace

std::unique_ptr<HkaLibrary> loadHkaLibrary(const std::string& path, std::string& error)
{
    error.clear();
    // RTLD_NOW resolves all the library's symbols at load, so unresolved dependencies fail here
    // rather than at the first call; RTLD_LOCAL keeps its symbols from satisfying libraries loaded
    // later.
    LibraryHandle handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle) {
        const char* reason = dlerror();
        error = "No se pudo cargar la libreria de impresora '" + path + "': " + (reason ? reason : "causa desconocida");
        return nullptr;
    }
    HkaFunctions f;
    void* h = handle.get();
    // The chain stops at the first missing function, so error names only that one, and handle
    // closes the library on the way out.
    if (!bind(h, "OpenFpctrl", f.openFpctrl, path, error) || !bind(h, "CloseFpctrl", f.closeFpctrl, path, error)
        || !bind(h, "CheckFprinter", f.checkFprinter, path, error)
        || !bind(h, "ReadFpStatus", f.readFpStatus, path, error) || !bind(h, "SendCmd", f.sendCmd, path, error)
        || !bind(h, "UploadStatusCmd", f.uploadStatusCmd, path, error))
        return nullptr;
    return std::make_unique<LoadedHkaLibrary>(std::move(handle), f);
}

}  // namespace fiscal

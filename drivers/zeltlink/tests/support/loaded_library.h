// Loading a built library by path and resolving its exports with the types
// its header declares.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace zelt_test {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(std::string("dlopen: ") + ::dlerror());
  }
  // Never unloaded: the libraries keep process-wide state and threads.
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  template <typename Function>
  Function* resolve(const char* name) const {
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    return reinterpret_cast<Function*>(address);
  }

 private:
  void* handle_;
};

}  // namespace zelt_test

// The export `name` of `library`, typed as the header declares it.
#define ZELT_RESOLVE(library, name) (library).resolve<decltype(name)>(#name)

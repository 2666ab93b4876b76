#pragma once

#include "HkaLibrary.h"

#include <memory>
#include <string>

namespace fiscal {

// Binds the six calls from a vendor shared library that exports them as plain C functions:
//   int OpenFpctrl(const char* port); int CloseFpctrl(void); int CheckFprinter(void);
//   int ReadFpStatus(int* status, int* error); int SendCmd(int* status, int* error, const char* cmd);
//   int UploadStatusCmd(int* status, int* error, const char* cmd, const char* file);
// (non-zero = true). On failure returns null and says why in error, naming the library
// and, for a missing function, the function.
std::unique_ptr<HkaLibrary> loadHkaLibrary(const std::string& path, std::string& error);

}  // namespace fiscal

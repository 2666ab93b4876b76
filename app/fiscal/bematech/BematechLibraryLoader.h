#pragma once

#include "BematechLibrary.h"

#include <memory>
#include <string>

namespace fiscal {

// Loads a printer library exporting the C functions of BemafiExports.h and returns it as
// a BematechLibrary; the library stays loaded as long as the object lives. On failure
// returns nothing and sets error to a message naming the library (and the missing
// function, when one is missing).
std::unique_ptr<BematechLibrary> loadBematechLibrary(const std::string& path, std::string& error);

}  // namespace fiscal

// "config.dat" as the simulator reads it: port, request file name, debug switch.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spooler_config.h"
#include "spooler_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const SpoolerConfig config = parseSpoolerConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    // The request file name is joined to the request folder: it must stay a bare name.
    if (config.requestFileName.find_first_of("/\\") != std::string::npos) __builtin_trap();
  } catch (const SetupError&) {
  }
  return 0;
}

// A request file as the simulator reads it (Windows-1252 lines), grouped into requests and
// carried out on a fresh printer with a fixed date. Reprints look in a folder that does not
// exist, so nothing is read or written on disk.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "request_builder.h"
#include "request_executor.h"
#include "request_record.h"
#include "spooler_errors.h"
#include "text_encoding.h"
#include "text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto requests = buildRequests(parseRequestRecords(splitLines(windows1252ToUtf8(bytes))));
    SimulatorState state;
    const PrinterClock clock{CalendarDate{29, 2, 2024}, 10, 15, 0};
    const DocumentArchive nowhere("/nonexistent/spooler-sim-docs");
    executeRequests(requests, state, SimulatorSwitches{}, clock, nowhere);
  } catch (const RequestError&) {
    // Refused: the answer file names the reason.
  }
  return 0;
}

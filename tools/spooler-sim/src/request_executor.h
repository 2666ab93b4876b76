#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar.h"
#include "document_archive.h"
#include "request_builder.h"
#include "simulator_state.h"
#include "simulator_switches.h"

struct PrintedDocument {
  DocumentKind kind = DocumentKind::Invoice;
  std::uint32_t number = 0;
  std::string text;
};

struct Execution {
  std::vector<std::string> answerLines;        // one per request record
  std::string journal;                         // what was printed
  std::vector<PrintedDocument> printedDocuments;  // to archive for reprints
};

// Carries out the requests against `state` (changed in place: the caller keeps it only when
// every request succeeds). Throws RequestError when the printer refuses one of them.
Execution executeRequests(const std::vector<Request>& requests, SimulatorState& state,
                          const SimulatorSwitches& switches, const PrinterClock& clock,
                          const DocumentArchive& archive);

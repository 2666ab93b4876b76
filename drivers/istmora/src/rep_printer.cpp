// Memory fill, restart, self test, paper movement, cutter and cash drawer.
#include "istmora.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

Bytes oneByte(int value) { return Bytes{static_cast<std::uint8_t>(value)}; }

}  // namespace

extern "C" {

int LlenarMemoria(int count) {
  return acceptedCommand({11, PreCheck::Blocks},
                         fixed(Bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)}));
}

int restartSys(int mode) {
  Bytes payload(4, 0);
  putBe32(payload, 0, static_cast<std::uint32_t>(mode));
  return acceptedCommand({100, PreCheck::Runs}, fixed(std::move(payload)));
}

int test(void) { return acceptedCommand({104, PreCheck::Runs}, noPayload(), 20); }

int printLF(int lines) { return acceptedCommand({80, PreCheck::Blocks}, fixed(oneByte(lines))); }

int printFF(int count) { return acceptedCommand({81, PreCheck::Blocks}, fixed(oneByte(count))); }

int printRT(int count) { return acceptedCommand({82, PreCheck::Runs}, fixed(oneByte(count))); }

int cutPaper(void) { return acceptedCommand({84, PreCheck::Blocks}, noPayload()); }

int openCD(void) { return acceptedCommand({85, PreCheck::Runs}, noPayload()); }

// Bar codes are printed by the printer's own layouts, not by command.
int printBarCode(void) { return 0; }

}  // extern "C"

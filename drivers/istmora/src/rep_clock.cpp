// The printer's date and time, in seconds from 2000-01-02 00:00:00.
#include <cstring>
#include <string>

#include "istmora.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

constexpr std::size_t kTimeAt = 9;

}  // namespace

extern "C" {

// Succeeds only when the printer echoes the very time it was sent.
int setDateTime(int seconds, int* confirmedSeconds) {
  if (!beginOperation(PreCheck::Runs)) return 0;
  Bytes payload(4, 0);
  putBe32(payload, 0, static_cast<std::uint32_t>(seconds));
  Answer answer;
  if (!standardTransaction(4, payload, answer, 100)) return 0;
  const std::uint32_t echoed = readBe32(answer.bytes, kTimeAt);
  if (echoed != static_cast<std::uint32_t>(seconds)) {
    logLine("Error al programar la fecha\r\n");
    return 0;
  }
  if (confirmedSeconds) *confirmedSeconds = static_cast<int>(echoed);
  logLine("Fecha enviada correctamente\r\n");
  return answer.result() <= 1;
}

// Text mode: the 17-character date text; binary: the seconds. A refused
// answer reports time 0 in the same form.
int getDateTime(char* output) {
  if (!beginOperation(PreCheck::Runs)) return 0;
  Answer answer;
  if (!standardTransaction(99, {}, answer, 100)) return 0;
  const bool accepted = answer.result() <= 1;
  const std::uint32_t seconds = accepted ? readBe32(answer.bytes, kTimeAt) : 0;
  if (output && textMode()) {
    const std::string text = printerDateText(seconds);
    std::memcpy(output, text.data(), text.size());
  } else if (output) {
    std::memcpy(output, &seconds, sizeof seconds);
  }
  return accepted;
}

}  // extern "C"

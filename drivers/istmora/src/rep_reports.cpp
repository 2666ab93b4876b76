// X and Z reports and the counters reading.
#include <cstdio>

#include "istmora.h"
#include "records_operation.h"

using namespace istmora;
using namespace istmora::records;

namespace {

constexpr std::size_t kCountersAt = 9;
constexpr std::size_t kDocumentStateAfterCountersAt = 295;

void deliverCounters(const Answer& answer, char* output) {
  dump(counters, std::span(answer.bytes).subspan(kCountersAt), stdout);
  std::fflush(stdout);
  copyRecord(answer, kCountersAt, counters, output);
}

}  // namespace

extern "C" {

int printX(char* output) { return documentStateCommand({41, PreCheck::Blocks}, fixed(Bytes(4, 0)), output); }

int zeta(char* output) {
  return recordCommand({40, PreCheck::Blocks}, fixed(Bytes(4, 0)),
                       [output](const Answer& answer) { deliverCounters(answer, output); });
}

// The counters followed by the document state; in text mode the document
// state keeps the zero byte that ends it.
int readCont(char* output) {
  auto deliver = [output](const Answer& answer) {
    deliverCounters(answer, output);
    if (!output) return;
    char* state = output + formSize(counters, textMode());
    copyRecord(answer, kDocumentStateAfterCountersAt, documentState, state);
    if (textMode()) state[documentState.textSize] = '\0';
  };
  return recordCommand({8, PreCheck::Runs}, noPayload(), deliver, 2000);
}

}  // extern "C"

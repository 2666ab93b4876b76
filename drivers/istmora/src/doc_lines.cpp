// Text printed line by line: item descriptions, comment footers and the
// lines of a non-fiscal document. One command per printed line.
#include <cstring>

#include "istmora.h"
#include "link.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

// Every line is sent even after a failure; the last line's outcome is the result.
int printLines(std::uint8_t code, const char* text) {
  if (!beginOperation(PreCheck::None)) return 0;
  if (!text || !*text) return 0;
  int result = 0;
  for (const Bytes& line : linePayloads(text, lineWidth())) {
    Answer answer;
    result = standardTransaction(code, line, answer, 100, FailureReport::FlagOnly) && answer.result() <= 1;
  }
  return result;
}

}  // namespace

extern "C" {

int printItemDesc(const char* text) { return printLines(33, text); }

int printComentFooter(const char* text) { return printLines(42, text); }

int printTextNoFiscal(const char* text) { return printLines(49, text); }

}  // extern "C"

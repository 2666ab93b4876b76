// Reprints of stored Z reports and transactions. The printer searches its
// index file, which is downloaded first to the local file "index".
#include "istmora.h"
#include "records_files.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

int reprint(std::uint8_t code, std::uint32_t first, std::uint32_t second, std::uint32_t third, std::uint32_t fourth,
            std::uint8_t kind) {
  if (!beginOperation(PreCheck::None)) return 0;
  downloadPrinterFile(printerFileName("INDEXFILE  "), "index");  // the reprint goes on whatever came of it
  Answer answer;
  return standardTransaction(code, searchPayload(first, second, third, fourth, kind), answer, 100);
}

}  // namespace

extern "C" {

int printCopiasZetas(unsigned short first, unsigned short second, unsigned int third, unsigned int fourth) {
  return reprint(87, first, second, third, fourth, 0);
}

int printCopiasTrFiscales(unsigned int first, unsigned int second, unsigned int third, unsigned int fourth,
                          int kind) {
  return reprint(88, first, second, third, fourth, static_cast<std::uint8_t>(kind));
}

// Non-fiscal transactions are always searched as kind 3.
int printCopiasTrNoFiscales(unsigned int first, unsigned int second, unsigned int third, unsigned int fourth, int) {
  return reprint(89, first, second, third, fourth, 3);
}

}  // extern "C"

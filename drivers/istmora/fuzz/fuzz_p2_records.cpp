// Arbitrary printer answers through every record conversion, and arbitrary
// caller inputs through the payload builders. The first byte chooses what
// is converted; the rest is the answer (any length) or the input text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "records.h"
#include "records_payloads.h"

using namespace istmora::records;

namespace {

void convertAnswer(const Layout& layout, std::span<const std::uint8_t> wire, bool textMode) {
  std::vector<std::uint8_t> out(formSize(layout, textMode) + 1, 0xEE);
  writeForm(layout, wire, textMode, out.data());
  if (out.back() != 0xEE) std::abort();  // wrote past the form's size
  static std::FILE* sink = std::fopen("/dev/null", "w");
  dump(layout, wire, sink);
}

// Callers' inputs are zero-padded far beyond any layout, as a caller's
// buffer holding the whole layout would be.
void buildPayloads(std::span<const std::uint8_t> input, int width) {
  std::vector<char> text(input.begin(), input.end());
  text.resize(text.size() + 1024, '\0');
  const char* s = text.data();
  documentPayload(s);
  itemPayload(s, width);
  subTotalPayload(s);
  discountPayload(s, width);
  paymentPayload(s, width);
  headerPayload(s, width);
  initialisationPayload(s);
  linePayloads(std::string_view(s, input.size()), width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const Layout* layouts[] = {&documentState, &counters, &initialisation};
  if (choice % 4 < 3)
    convertAnswer(*layouts[choice % 4], rest, choice & 0x10);
  else
    buildPayloads(rest, choice & 0x10 ? 80 : 40);
  return 0;
}

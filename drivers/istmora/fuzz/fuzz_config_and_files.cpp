// The configuration file "6yil2le7f" and the printer's file directory. The first
// 16 bytes are the configuration file; the line width it gives sizes the payloads
// built from the rest, which is also read as a directory answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "config_file.h"
#include "records.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

constexpr std::size_t kConfigSize = sizeof(ConfigRecord);

// Callers' inputs are zero-padded beyond any layout, as a buffer holding a whole layout would be.
void buildWidthPayloads(std::span<const std::uint8_t> input, int width) {
  std::vector<char> text(input.begin(), input.end());
  text.resize(text.size() + 1024, '\0');
  const char* s = text.data();
  itemPayload(s, width);
  discountPayload(s, width);
  paymentPayload(s, width);
  headerPayload(s, width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::span<const std::uint8_t> file = bytes.first(std::min(size, kConfigSize));
  const ConfigContent content = configFromBytes(file);
  if (!isLineWidth(content.record.lineWidth)) std::abort();  // a width no payload may be sized by
  const std::span<const std::uint8_t> rest = bytes.subspan(file.size());
  buildWidthPayloads(rest, content.record.lineWidth);
  if (fileListText(rest).size() != kDirectoryEntries * 12) std::abort();
  return 0;
}

// The printer's identity and configuration: serial number, configuration,
// serialisation, header lines, margins and page layout.
#include <cstring>

#include "istmora.h"
#include "records_operation.h"
#include "records_payloads.h"

using namespace istmora;
using namespace istmora::records;

namespace {

constexpr std::size_t kRecordAt = 9;
constexpr std::size_t kSerialNumberSize = 42;
constexpr std::size_t kConfigurationSize = 25;
constexpr std::size_t kConfigurationNumberAt = 19;
constexpr std::size_t kTextModeByte = 18;
constexpr std::size_t kPageSize = 13;

}  // namespace

extern "C" {

int readSerNum(char* output) {
  return recordCommand({103, PreCheck::Runs}, noPayload(), [output](const Answer& answer) {
    if (output) std::memcpy(output, answer.bytes.data() + kRecordAt, kSerialNumberSize);
  }, 100);
}

// The configuration as the printer holds it, with its one 32-bit number
// turned into host order.
int readConfig(char* output) {
  return recordCommand({9, PreCheck::Runs}, noPayload(), [output](const Answer& answer) {
    if (!output) return;
    std::memcpy(output, answer.bytes.data() + kRecordAt, kConfigurationSize);
    const std::uint32_t number = readBe32(answer.bytes, kRecordAt + kConfigurationNumberAt);
    std::memcpy(output + kConfigurationNumberAt, &number, sizeof number);
  }, 100);
}

// The printer answers in text form from now on when bit 0 of byte 18 is set.
int configSys(const char* configuration) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(configuration);
  const int accepted = acceptedCommand({105, PreCheck::Runs}, fixed(configurationPayload(bytes)));
  if (accepted) setTextMode(bytes[kTextModeByte] & 1);
  return accepted;
}

int serializar(const char* serialisation) {
  return acceptedCommand({106, PreCheck::Blocks}, fixed(serialisationPayload(serialisation)));
}

int setHeader(const char* headerLines) {
  return acceptedCommand({101, PreCheck::Runs}, [headerLines](int width) { return headerPayload(headerLines, width); });
}

// Trailer lines are not configurable on this printer.
int setFooter(void) { return 0; }

int setMargins(int m1, int m2, int m3, int m4, int m5, int m6, int m7, int m8, int m9, int m10, int m11, int m12,
               int m13, int m14, int m15, int m16, int m17, int m18) {
  Bytes margins;
  for (int m : {m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18})
    margins.push_back(static_cast<std::uint8_t>(m));
  return acceptedCommand({90, PreCheck::Runs}, fixed(std::move(margins)));
}

int ConfigPage(const char* page) {
  return acceptedCommand({107, PreCheck::Runs}, fixed(Bytes(page, page + kPageSize)));
}

}  // extern "C"

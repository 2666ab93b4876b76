// The 16 bytes of "6yil2le7f" read as the configuration record.
#include <cstring>

#include "config_file.h"
#include "crc16.h"

namespace istmora {
namespace {

// Bytes 0..11 are the port number, line width, scrambling copy and initialisation bytes. The check
// field itself is not included.
constexpr std::size_t kCheckedBytes = 12;

}  // namespace

std::uint32_t configCheck(const ConfigRecord& record) {
    std::uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    return crc16(std::span(bytes, kCheckedBytes));
}

ConfigContent configFromBytes(std::span<const std::uint8_t> bytes) {
    ConfigContent content;
    ConfigRecord& record = content.record;
    const bool complete = bytes.size() >= sizeof record;
    if (complete) std::memcpy(&record, bytes.data(), sizeof record);
    // Only the low 16 bits of the stored check are compared, because configCheck returns a CRC-16
    // widened to 32 bits.
    content.checkMatches = complete && (record.check & 0xFFFF) == configCheck(record);
    if (!content.checkMatches) {
        // When the check fails, the fields other than lineWidth keep whatever bytes the memcpy
        // copied from the file. Only the width is cleared, so the shared fallback below sets it to
        // 40.
        record.lineWidth = 0;
    } else if (record.lineWidth != 0 && !isLineWidth(record.lineWidth)) {
        // For example, a file with a matching check and width 60 is flagged and falls back to 40.
        // Width 80 is kept.
        content.widthRefused = true;
        record.lineWidth = 0;
    }
    if (record.lineWidth == 0) record.lineWidth = kDefaultLineWidth;
    return content;
}

}  // namespace istmora

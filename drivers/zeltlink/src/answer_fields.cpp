/*
 * Locates answer fields by byte offset. findAnswerField steps from field to field with fieldEnd,
 * after skipping a leading 0x02.
 */
#include "answer_fields.h"

#include <algorithm>

#include "frame_bytes.h"

namespace zeltlink {

namespace {

// A separator anywhere after start wins over an end byte, so a field ends at 0x03 only when no
// 0x1C follows it.
std::optional<std::size_t> fieldEnd(const unsigned char* answer, std::size_t size,
                                    std::size_t start) {
  const unsigned char* end = answer + size;
  const unsigned char* separator = std::find(answer + start, end, kFs);
  if (separator != end) return static_cast<std::size_t>(separator - answer);
  const unsigned char* endByte = std::find(answer + start, end, kEtx);
  if (endByte != end) return static_cast<std::size_t>(endByte - answer);
  return std::nullopt;
}

}  // namespace

std::optional<FieldSpan> findAnswerField(const unsigned char* answer, std::size_t size,
                                         unsigned index) {
  if (index == 0 || size == 0) return std::nullopt;
  std::size_t start = answer[0] == kStx ? 1 : 0;
  for (unsigned field = 1;; ++field) {
    if (start > size) return std::nullopt;
    std::optional<std::size_t> end = fieldEnd(answer, size, start);
    if (!end) return std::nullopt;
    // Example: 02 'A' 1C 'B' 'C' 03 gives field 1 as {1, 1} and field 2 as {3, 2}. Field 3 starts
    // at 6, finds neither byte and yields nothing.
    if (field == index) return FieldSpan{start, *end - start};
    start = *end + 1;
  }
}

int countAnswerFields(const unsigned char* answer, std::size_t size) {
  if (size == 0) return 1;
  return 1 + static_cast<int>(std::count(answer + 1, answer + size, kFs));
}

}  // namespace zeltlink

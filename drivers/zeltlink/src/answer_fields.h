// Reading fields out of an answer: 0x02, fields separated by 0x1C, 0x03.
#pragma once

#include <cstddef>
#include <optional>

namespace zeltlink {

struct FieldSpan {
  std::size_t start;
  std::size_t length;
};

// Field `index` (counted from 1) of the answer, or nothing when the answer has no
// such field.  A field ends at the next separator, or at the end byte when no
// separator follows.
std::optional<FieldSpan> findAnswerField(const unsigned char* answer, std::size_t size,
                                         unsigned index);

// Separators after the first byte, plus one.
int countAnswerFields(const unsigned char* answer, std::size_t size);

}  // namespace zeltlink

// Shorthands for writing record tables row by row.
#pragma once

#include <initializer_list>

#include "records.h"

namespace istmora::records::rows {

constexpr Field byteDigit(int wire, int bin, int text) {
  return {nullptr, Wire::Byte, wire, Binary::Byte, bin, Text::Digit, text};
}
constexpr Field chars(int wire, int bin, int text, int room) {
  return {nullptr, Wire::Text, wire, Binary::Bytes, bin, Text::Chars, text, room};
}
constexpr Field count(int wire, int bin, int text, const char* label = nullptr) {
  return {label, Wire::Be32, wire, Binary::Int32, bin, Text::Digits8, text};
}
constexpr Field shortCount(int wire, int bin, int text, const char* label = nullptr) {
  return {label, Wire::Be16, wire, Binary::Int16, bin, Text::Digits8, text};
}
constexpr Field time(int wire, int bin, int text, const char* label = nullptr) {
  return {label, Wire::Time, wire, Binary::Int32, bin, Text::Date, text};
}
constexpr Field amount(int wire, int bin, int text, const char* label = nullptr, Text format = Text::Amount012) {
  return {label, Wire::Amount, wire, Binary::Real, bin, format, text};
}
// A computed amount; a negative `bin` or `text` leaves it out of that form.
constexpr Field sum(std::initializer_list<std::int16_t> of, int bin, int text, const char* label = nullptr) {
  Field f{label, Wire::Sum, 0, bin < 0 ? Binary::None : Binary::Real, bin < 0 ? 0 : bin,
          text < 0 ? Text::None : Text::Amount012, text < 0 ? 0 : text};
  int i = 0;
  for (std::int16_t at : of) f.sumOf[i++] = at;
  return f;
}

// Fails the build when a table builder filled fewer rows than it declared.
template <size_t N>
constexpr std::array<Field, N> complete(const std::array<Field, N>& f, size_t filled) {
  if (filled != N) throw "record table row count mismatch";
  return f;
}

}  // namespace istmora::records::rows

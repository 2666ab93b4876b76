// Reading the callers' fixed-layout input texts without reading past their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace istmora::records {

// Walks an input text field by field. A zero byte met inside a fixed-width
// number ends the input: every later number reads as 0 instead of reading on.
class InputReader {
 public:
  explicit InputReader(const char* input) : at_(input ? input : "") {}

  // A zero-terminated text of at most `maxLength` characters; nullopt when no
  // terminator comes within maxLength + 1 bytes (the caller's input error).
  std::optional<std::string_view> text(std::size_t maxLength);
  // A field of `width` characters read as decimal digits after leading blanks.
  std::uint32_t decimal(std::size_t width);
  // A field of `width` characters read as hexadecimal digits after blanks and tabs.
  std::uint32_t hexadecimal(std::size_t width);
  // One digit character, as its value (character minus '0').
  std::uint8_t digit();
  // `count` bytes taken as they are (zero bytes included).
  std::string_view raw(std::size_t count);
  // Passes over a separator without looking at it.
  void skip(std::size_t count);

 private:
  std::string_view field(std::size_t width);

  const char* at_;
  bool ended_ = false;
};

}  // namespace istmora::records

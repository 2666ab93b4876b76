// One parameter of a request, encoded as the bytes that go into its field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zeltcmd {

class Parameter {
 public:
  // The caller's zero-terminated text, bytes unchanged; an empty text gives an empty field.
  static Parameter text(const char* text);
  // One byte: 0..9 become '0'..'9'; a value that already is a character (0x30 and
  // above) is sent as it is.
  static Parameter digit(unsigned char value);
  // Decimal text of the value, formatted by "%d", "%02d" or "%03d".
  static Parameter number(const char* format, int value);
  // Raw bytes: a command code or a parameter word (high byte first).
  static Parameter code(unsigned char value);
  static Parameter code(unsigned char family, unsigned char number);
  static Parameter word(std::uint16_t value);
  static Parameter empty();

  const unsigned char* data() const;
  std::size_t size() const { return size_; }

 private:
  const char* text_ = nullptr;  // the caller's bytes, when they are not copied into own_
  unsigned char own_[24] = {};
  std::size_t size_ = 0;
};

// The digit character sent for a digit argument.
unsigned char digitCharacter(unsigned char value);

}  // namespace zeltcmd

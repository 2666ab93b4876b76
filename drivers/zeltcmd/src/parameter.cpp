/*
 * Encodes each Parameter's bytes. text keeps a pointer to the caller's string and its strlen;
 * every other kind writes into the parameter's own 24-byte array, and data() returns whichever one
 * holds the bytes.
 */
#include "parameter.h"

#include <cstdio>
#include <cstring>

namespace zeltcmd {

unsigned char digitCharacter(unsigned char value) {
  // Below 0x30 the value is offset by '0', so 1 becomes 0x31; '7' (0x37) is returned unchanged.
  return value < '0' ? static_cast<unsigned char>(value + '0') : value;
}

Parameter Parameter::text(const char* text) {
  Parameter parameter;
  parameter.text_ = text;
  parameter.size_ = std::strlen(text);
  return parameter;
}

Parameter Parameter::digit(unsigned char value) { return code(digitCharacter(value)); }

Parameter Parameter::number(const char* format, int value) {
  Parameter parameter;
  int length = std::snprintf(reinterpret_cast<char*>(parameter.own_), sizeof parameter.own_, format, value);
  // A negative snprintf result leaves an empty field.
  parameter.size_ = length > 0 ? static_cast<std::size_t>(length) : 0;
  return parameter;
}

Parameter Parameter::code(unsigned char value) {
  Parameter parameter;
  parameter.own_[0] = value;
  parameter.size_ = 1;
  return parameter;
}

Parameter Parameter::code(unsigned char family, unsigned char number) {
  Parameter parameter;
  parameter.own_[0] = family;
  parameter.own_[1] = number;
  parameter.size_ = 2;
  return parameter;
}

Parameter Parameter::word(std::uint16_t value) {
  // High byte first: 0x1234 becomes 0x12 0x34.
  return code(static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF));
}

Parameter Parameter::empty() { return Parameter(); }

const unsigned char* Parameter::data() const {
  return text_ != nullptr ? reinterpret_cast<const unsigned char*>(text_) : own_;
}

}  // namespace zeltcmd

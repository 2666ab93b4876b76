/*
 * Reads the callers' inputs through one cursor, at_, which each reader moves past what it took, so
 * reads must follow the layout's order. Only a fixed-width field sets ended_, when it meets a zero
 * byte before its width. From then on field and text give empty views and numbers read 0, but raw
 * still reads at the cursor.
 */
#include "records_input.h"

#include <cstring>

namespace istmora::records {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string_view> InputReader::text(std::size_t maxLength) {
  if (ended_) return std::string_view{};
  // Scans maxLength + 1 bytes so that the terminator may sit right after a full-length text: with
  // maxLength 20, that is 20 characters and a zero.
  const void* end = std::memchr(at_, 0, maxLength + 1);
  if (!end) return std::nullopt;
  std::string_view t(at_, static_cast<const char*>(end) - at_);
  at_ += t.size() + 1;
  return t;
}

std::string_view InputReader::field(std::size_t width) {
  if (ended_) return {};
  std::string_view f(at_, strnlen(at_, width));
  if (f.size() < width) ended_ = true;
  // The cursor moves the full width even past a zero byte; ended_ keeps later fields and texts
  // from reading there.
  at_ += width;
  return f;
}

std::uint32_t InputReader::decimal(std::size_t width) {
  std::string_view f = field(width);
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  std::uint32_t value = 0;
  // Digits stop at the first other character: "12 4" reads as 12, and an empty field reads as 0.
  for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) value = value * 10 + (f[i] - '0');
  return value;
}

std::uint32_t InputReader::hexadecimal(std::size_t width) {
  std::string_view f = field(width);
  std::size_t i = 0;
  while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
  std::uint32_t value = 0;
  for (; i < f.size() && hexValue(f[i]) >= 0; ++i) value = value * 16 + hexValue(f[i]);
  return value;
}

std::uint8_t InputReader::digit() {
  std::string_view f = field(1);
  return f.empty() ? 0 : static_cast<std::uint8_t>(f[0] - '0');
}

std::string_view InputReader::raw(std::size_t count) {
  std::string_view r(at_, count);
  at_ += count;
  return r;
}

void InputReader::skip(std::size_t count) { field(count); }

}  // namespace istmora::records

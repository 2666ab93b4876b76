/*
 * Text helpers for records and printed layout: trimming spaces and tabs, byte-wise case mapping,
 * strict decimal parsing, zero padding, and space padding measured with utf8Length instead of the
 * byte count.
 */
#include "text_util.h"

#include <algorithm>
#include <cctype>

#include "text_encoding.h"

std::string_view trimmed(std::string_view text) {
  // Only space and tab count as blank; CR and LF stay, so text must already be split into lines.
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 0x7F from reaching std::toupper as negative
  // values.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

std::optional<std::uint64_t> parseDigits(std::string_view text, std::size_t maxDigits) {
  // The length cap is the only overflow guard: 19 digits always fit in uint64_t, 20 may not.
  // Leading zeros are accepted, so "0001" gives 1, and empty text is refused.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::string zeroPadded(std::uint64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  // Never truncates: zeroPadded(153, 7) is "0000153", and a 9-digit value with width 8 keeps all 9
  // digits.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text);
  const std::size_t length = utf8Length(text);
  // Spaces added are width minus the utf8Length count; text at or past the width is returned
  // unchanged.
  if (length < width) out.append(width - length, ' ');
  return out;
}

std::string padLeft(std::string_view text, std::size_t width) {
  const std::size_t length = utf8Length(text);
  // Same rule as padRight, with the spaces in front.
  std::string out(length < width ? width - length : 0, ' ');
  out += text;
  return out;
}

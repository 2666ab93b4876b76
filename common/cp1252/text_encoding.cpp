/*
 * Converts text between Windows-1252 bytes and UTF-8, and counts UTF-8 characters. Bytes below
 * 0x80 and from 0xA0 to 0xFF stand for the same code point, and 0x80 to 0x9F go through
 * kHighRange. The reverse direction decodes one code point at a time with nextCodePoint and maps
 * it back to a byte, writing '?' when no byte holds it.
 */
#include "text_encoding.h"

#include <array>
#include <optional>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// 0x80 to 0x9F; the five unassigned bytes decode to the replacement character.
constexpr std::array<char32_t, 32> kHighRange = {
    0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,
    kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178};

char32_t codePointOfByte(unsigned char byte) {
  // A byte from 0x80 to 0x9F indexes the table at byte - 0x80 (0x85 gives entry 5); any other byte
  // is its own code point.
  if (byte >= 0x80 && byte < 0xA0) return kHighRange[byte - 0x80];
  return byte;
}

// Searches all 32 entries. The replacement character is excluded, so U+FFFD finds no byte, rather
// than one of the unassigned bytes, and becomes '?'.
std::optional<unsigned char> byteOfCodePoint(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<unsigned char>(codePoint);
  }
  for (std::size_t i = 0; i < kHighRange.size(); ++i) {
    if (kHighRange[i] == codePoint && codePoint != kReplacement) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

// Example: 0xE9 is below 0x800, so it takes two bytes, 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one character at `pos` and advances past it; a malformed sequence yields the
// replacement character and skips one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4.
  // A stray continuation byte or 0xF8 and above gives 0.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                       : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3 and 0x07
  // for 4.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(byte)) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (byte & 0x3F);
  }
  pos += length;
  return cp;
}

}  // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) appendUtf8(out, codePointOfByte(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    out += static_cast<char>(byteOfCodePoint(nextCodePoint(text, pos)).value_or('?'));
  }
  return out;
}

// Counts every byte that is not a continuation byte; a malformed byte therefore also counts as one
// character.
std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!isContinuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

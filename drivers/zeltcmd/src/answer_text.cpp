#include "answer_text.h"

namespace zeltcmd {

namespace {

bool isFramingByte(unsigned char byte) { return byte == 0x02 || byte == 0x03 || byte == 0x06; }

bool isWhiteSpace(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

// Where the text ends in the raw bytes: at the first zero byte, and, when trailing
// blanks go, right after the last byte that is neither framing nor white space.
std::size_t textEnd(const unsigned char* raw, std::size_t size, TrailingBlanks trailing) {
  std::size_t end = 0;
  while (end < size && raw[end] != 0) ++end;
  if (trailing == TrailingBlanks::Keep) return end;
  while (end > 0 && (isFramingByte(raw[end - 1]) || isWhiteSpace(raw[end - 1]))) --end;
  return end;
}

}  // namespace

void answerToText(const unsigned char* raw, std::size_t size, TrailingBlanks trailing, char* text) {
  std::size_t end = textEnd(raw, size, trailing);
  std::size_t length = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (!isFramingByte(raw[i])) text[length++] = static_cast<char>(raw[i]);
  text[length] = '\0';
}

}  // namespace zeltcmd

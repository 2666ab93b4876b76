// Turning the printer's raw answer into the text handed to the caller.
#pragma once

#include <cstddef>

namespace zeltcmd {

enum class TrailingBlanks { Trim, Keep };

// Takes the bytes up to the first zero byte (at most `size`), drops every 0x02,
// 0x03 and 0x06, trims trailing white space unless told to keep it, and writes
// the text with its terminator to `text` (room for size + 1 bytes).
void answerToText(const unsigned char* raw, std::size_t size, TrailingBlanks trailing, char* text);

}  // namespace zeltcmd

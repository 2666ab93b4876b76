#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The request, answer and configuration files are in the Windows-1252 code page; everything
// inside the simulator, and the journal, is UTF-8.

std::string windows1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become '?'.
std::string utf8ToWindows1252(std::string_view text);

// Number of characters (code points) of a UTF-8 text, for column alignment in the journal.
std::size_t utf8Length(std::string_view text);

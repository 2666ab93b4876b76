#pragma once

#include <string>
#include <string_view>

namespace fiscal::hka {

// Windows-1252 bytes to UTF-8, for the readable journal. The five bytes the code page
// leaves undefined map to the C1 controls of the same value, as Windows does.
std::string cp1252ToUtf8(std::string_view text);

}  // namespace fiscal::hka

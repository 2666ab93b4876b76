#pragma once

// The library takes its text arguments in Windows-1252; the printer's own files are UTF-8.

#include <string>
#include <string_view>

namespace fiscal::bematech {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character and become U+FFFD.
std::string windows1252ToUtf8(std::string_view text);

// The text between double quotes, readable and reversible: UTF-8 for printable
// characters, \" and \\ for quote and backslash, \xNN for control and unassigned bytes.
std::string quotedForLog(std::string_view text);

}  // namespace fiscal::bematech

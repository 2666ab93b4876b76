#pragma once

// The library takes its text arguments in Windows-1252; the printer's own files are UTF-8
// (the conversion itself is in text_encoding.h).

#include <string>
#include <string_view>

namespace fiscal::bematech {

// The text between double quotes, readable and reversible: UTF-8 for printable
// characters, \" and \\ for quote and backslash, \xNN for control and unassigned bytes.
std::string quotedForLog(std::string_view text);

}  // namespace fiscal::bematech

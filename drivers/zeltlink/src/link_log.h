// The link's log: one line per step, appended to "debug_dll.log".
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace zeltlink {

// "%04d%02d%04d-%02d%02d%02d%03d-> " (year, month, day, hour, minute, second,
// millisecond) and the text, with every byte outside 0x20..0x7E written as "<n>".
std::string formatLogLine(const std::tm& localTime, int millisecond,
                          const unsigned char* text, std::size_t length);

// Appends one line stamped with the local time.  The file is "debug_dll.log" in the
// current directory unless ZELTLINK_LOG names another path; an empty ZELTLINK_LOG
// switches the log off.  A file that cannot be opened drops the line.
void logBytes(const unsigned char* text, std::size_t length) noexcept;
void logText(const char* text) noexcept;

}  // namespace zeltlink

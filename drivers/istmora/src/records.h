// Answer records of the printer and their two caller-facing forms.
//
// Each record is described once, as a table of fields: where the field sits in
// the printer's answer, where it goes in the binary form and where (and how
// formatted) it goes in the fixed-width text form. One converter walks any
// table, so the binary and text forms can never disagree about a field.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace istmora::records {

using Bytes = std::vector<std::uint8_t>;

// How a field is read from the answer (integers high byte first).
enum class Wire : std::uint8_t {
  Byte,    // unsigned 8-bit
  Be16,    // unsigned 16-bit
  Be32,    // signed 32-bit count or number
  Time,    // unsigned 32-bit seconds from 2000-01-02 00:00:00
  Amount,  // signed 32-bit integer part then one byte of hundredths
  Text,    // `room` bytes, zero-terminated when shorter
  Zero,    // not on the wire, always 0
  Sum,     // not on the wire: sum of amounts already placed in the binary form
};

// How a field is stored in the binary form (host byte order).
enum class Binary : std::uint8_t { None, Byte, Int16, Int32, Real, Bytes };

// How a field is written in the text form.
enum class Text : std::uint8_t {
  None,
  Digit,     // "%01d"
  Digits2,   // "%02d"
  Digits8,   // "%08d"
  Amount12,  // "%12.2f"
  Amount012, // "%012.2f"
  Date,      // YY/MM/DD hh:mm:ss
  Chars,     // the text up to its terminator, the rest of `room` blank
};

struct Field {
  const char* label;  // diagnostic label, nullptr when the field has none
  Wire wire;
  int wireAt;
  Binary binary;
  int binaryAt;
  Text text;
  int textAt;
  int room = 0;                                  // bytes of a Text/Bytes field
  std::array<std::int16_t, 4> sumOf{-1, -1, -1, -1};  // binary offsets of a Sum
};

struct Layout {
  std::span<const Field> fields;
  int wireSize;
  int binarySize;
  int textSize;
};

// The printer's document state (open document, its totals and numbers).
extern const Layout documentState;
// The fiscal counters of the X/Z reports.
extern const Layout counters;
// The fiscal initialisation data.
extern const Layout initialisation;

// `wire` may be shorter than the record: missing bytes read as zero.
Bytes toBinary(const Layout& layout, std::span<const std::uint8_t> wire);
// Exactly layout.textSize characters, with no zero byte among them.
std::string toText(const Layout& layout, std::span<const std::uint8_t> wire);
// Writes exactly the size of the chosen form to `out`.
void writeForm(const Layout& layout, std::span<const std::uint8_t> wire, bool textMode, std::uint8_t* out);
inline int formSize(const Layout& layout, bool textMode) { return textMode ? layout.textSize : layout.binarySize; }

// Prints every labelled field ("%.8x" for counts, "%f" for amounts), then an empty line.
void dump(const Layout& layout, std::span<const std::uint8_t> wire, std::FILE* to);

// The printer's file directory (16 entries of 32 bytes) as the content of the local file
// "fileList": each entry's 8+3 name, bytes as sent, on a line of its own. Missing bytes read
// as zero.
inline constexpr std::size_t kDirectoryEntries = 16;
inline constexpr std::size_t kDirectoryEntrySize = 32;
Bytes fileListText(std::span<const std::uint8_t> directory);

}  // namespace istmora::records

/*
 * Packs caller input into the byte layouts that printer commands take. Each builder reads its
 * fields with InputReader in input order and fills a zero-initialised buffer of fixed size. Texts
 * go at fixed offsets and numbers as high-byte-first 32-bit integers. In the width-dependent
 * layouts, later fields come after a text room of width + 1 bytes. linePayloads splits free text
 * into one payload per line.
 */
#include "records_payloads.h"

#include <algorithm>
#include <cstring>

#include "library_state.h"
#include "records_input.h"

namespace istmora::records {
namespace {

// No terminator is written; the zero-filled buffer supplies it wherever the room exceeds the
// text's maximum length.
void putText(Bytes& out, std::size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), out.begin() + at);
}

// Thousandths rounded to hundredths, halves away from zero.
std::uint32_t roundToHundredths(std::uint32_t integer, std::uint32_t thousandths) {
  // Example: integer 12 with 345 thousandths gives (12000 + 345 + 5) / 10 = 1235 hundredths. The
  // sum is computed in 64 bits before being narrowed.
  return static_cast<std::uint32_t>((integer * 1000ull + thousandths + 5) / 10);
}

}  // namespace

void putBe32(Bytes& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint32_t readBe32(const Bytes& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | in[at + i];
  return v;
}

// All three texts must end within their limits or the whole payload is refused. Rooms: text at 1
// to 101, text at 102 to 122, numbers at 123 and 127, and text from 131.
std::optional<Bytes> documentPayload(const char* input) {
  InputReader in(input);
  Bytes p(157, 0);
  p[0] = in.digit();
  auto first = in.text(100);
  if (!first) return std::nullopt;
  auto second = in.text(20);
  if (!second) return std::nullopt;
  const std::uint32_t number = in.decimal(8);
  const std::uint32_t hexNumber = in.hexadecimal(8);
  auto third = in.text(13);
  if (!third) return std::nullopt;
  putText(p, 1, *first);
  putText(p, 102, *second);
  putBe32(p, 123, number);
  putBe32(p, 127, hexNumber);
  putText(p, 131, *third);
  return p;
}

std::optional<Bytes> itemPayload(const char* input, int width) {
  if (!isLineWidth(width)) return std::nullopt;
  InputReader in(input);
  const std::string_view code = in.raw(16);
  auto description = in.text(width);
  if (!description) return std::nullopt;
  const std::uint32_t quantity = in.decimal(7);
  in.skip(1);
  const std::uint32_t quantityDecimals = in.decimal(2);
  const std::uint32_t priceInteger = in.decimal(5);
  in.skip(1);
  // Example: "00012.345" yields 1235 hundredths, stored as 12 at r + 21 and 35 at r + 25.
  const std::uint32_t price = roundToHundredths(priceInteger, in.decimal(3));
  const std::uint8_t firstClass = in.digit();
  const std::uint8_t secondClass = in.digit();

  // r skips the description's room. With width 40, r is 41: quantity at 57, its decimals at 61,
  // price at 62, cents at 66, classes at 67 and 68, and 69 bytes in all.
  const std::size_t r = width + 1;
  Bytes p(width + 29, 0);
  putText(p, 0, code);
  putText(p, 16, *description);
  putBe32(p, r + 16, quantity);
  p[r + 20] = static_cast<std::uint8_t>(quantityDecimals);
  putBe32(p, r + 21, price / 100);
  p[r + 25] = static_cast<std::uint8_t>(price % 100);
  p[r + 26] = firstClass;
  p[r + 27] = secondClass;
  return p;
}

// The three decimals are stored as one byte; bytes 5-11 stay zero.
Bytes subTotalPayload(const char* input) {
  InputReader in(input);
  const std::uint32_t integer = in.decimal(9);
  in.skip(1);
  const std::uint32_t decimals = in.decimal(3);
  Bytes p(12, 0);
  putBe32(p, 0, integer);
  p[4] = static_cast<std::uint8_t>(decimals);
  return p;
}

std::optional<Bytes> discountPayload(const char* input, int width) {
  if (!isLineWidth(width)) return std::nullopt;
  InputReader in(input);
  const std::uint32_t integer = in.decimal(2);
  in.skip(1);
  const std::uint32_t decimals = in.decimal(2);
  auto text = in.text(width);
  if (!text) return std::nullopt;
  Bytes p(width + 5, 0);
  putBe32(p, 0, integer);
  p[4] = static_cast<std::uint8_t>(decimals);
  putText(p, 5, *text);
  return p;
}

// With width 40, the text room is 2-42, the integer sits at 43-46, the hundredths at 47, and the
// payload is 48 bytes.
std::optional<Bytes> paymentPayload(const char* input, int width) {
  if (!isLineWidth(width)) return std::nullopt;
  InputReader in(input);
  const std::uint8_t firstCode = in.digit();
  const std::uint8_t secondCode = in.digit();
  auto text = in.text(width);
  if (!text) return std::nullopt;
  const std::uint32_t integer = in.decimal(9);
  in.skip(1);
  const std::uint32_t hundredths = in.decimal(2);
  Bytes p(width + 8, 0);
  p[0] = firstCode;
  p[1] = secondCode;
  putText(p, 2, *text);
  putBe32(p, width + 3, integer);
  p[width + 7] = static_cast<std::uint8_t>(hundredths);
  return p;
}

std::optional<Bytes> headerPayload(const char* input, int width) {
  if (!isLineWidth(width)) return std::nullopt;
  InputReader in(input);
  // Width 80 gives 2 lines of 81 bytes (162 in all); width 40 gives 5 lines of 41 bytes (205).
  const int linesSent = width >= 80 ? 2 : 5;
  Bytes p(linesSent * (width + 1), 0);
  for (int k = 0; k < linesSent; ++k) {
    auto line = in.text(width);
    if (!line) return std::nullopt;
    putText(p, k * (width + 1), *line);
  }
  if (linesSent == 2) {  // a third line would be lost on a wide printer
    auto third = in.text(width);
    // A third line must be present and empty; a non-empty or unterminated third line refuses the
    // payload.
    if (!third || !third->empty()) return std::nullopt;
  }
  return p;
}

std::optional<Bytes> initialisationPayload(const char* input) {
  InputReader in(input);
  Bytes p(194, 0);
  constexpr struct { std::size_t at, maxLength; } kTexts[] = {{0, 100}, {101, 52}, {154, 20}};
  for (const auto& t : kTexts) {
    auto text = in.text(t.maxLength);
    if (!text) return std::nullopt;
    putText(p, t.at, *text);
  }
  p[175] = static_cast<std::uint8_t>(in.raw(1)[0]);
  putText(p, 190, in.raw(4));
  return p;
}

// Nineteen bytes are copied as they are; the number at 19 is read in host order and written high
// byte first, the reverse of readConfig. Bytes 23-24 stay zero.
Bytes configurationPayload(const std::uint8_t* configuration) {
  Bytes p(25, 0);
  std::copy(configuration, configuration + 19, p.begin());
  std::uint32_t number;
  std::memcpy(&number, configuration + 19, sizeof number);
  putBe32(p, 19, number);
  return p;
}

// Bytes 6-12 stay blank and byte 13 is zero; 28 input bytes are read in all.
Bytes serialisationPayload(const char* input) {
  Bytes p(28, ' ');
  std::copy(input, input + 6, p.begin());
  p[13] = 0;
  std::copy(input + 14, input + 28, p.begin() + 14);
  return p;
}

// The stored order differs from the parameter order: third and fourth at 12 and 16, first and
// second at 20 and 24.
Bytes searchPayload(std::uint32_t first, std::uint32_t second, std::uint32_t third, std::uint32_t fourth,
                    std::uint8_t kind) {
  Bytes p(32, 0);
  putBe32(p, 12, third);
  putBe32(p, 16, fourth);
  putBe32(p, 20, first);
  putBe32(p, 24, second);
  p[28] = kind;
  return p;
}

Bytes printerFileName(const char* name) {
  Bytes p(11, ' ');
  if (name) std::copy(name, name + strnlen(name, 11), p.begin());
  return p;
}

std::vector<Bytes> linePayloads(std::string_view text, int width) {
  // room is at least 2, so a cut always keeps at least one character and the loop moves on.
  const std::size_t room = std::max(width, 2);
  std::vector<Bytes> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t feed = text.find('\n', pos);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    const std::string_view segment = text.substr(pos, end - pos);
    Bytes p;
    if (segment.size() > room) {
      p.assign(segment.begin(), segment.begin() + (room - 1));
      p.push_back('\n');
      pos += room - 1;
    } else {
      p.assign(segment.begin(), segment.end());
      pos = end;
    }
    // Example at width 40: a 50-character line without a feed becomes 39 characters, "\n" and a
    // zero, then the remaining 11 characters and "\n". A caller's feed counts toward the room.
    p.push_back(p.back() == '\n' ? 0 : '\n');
    lines.push_back(std::move(p));
  }
  return lines;
}

}  // namespace istmora::records

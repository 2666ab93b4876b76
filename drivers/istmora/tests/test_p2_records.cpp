// Answer records: every field lands at its binary offset and text position.
#include <gtest/gtest.h>

#include <cstring>

#include "records.h"

using namespace istmora::records;

namespace {

// Writes the low `bytes` bytes of v most significant first, so putBe(b, 275, 0x0102, 2) stores
// 0x01 then 0x02; the caller must leave at + bytes within b.
void putBe(Bytes& b, size_t at, std::uint32_t v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
}
// A wire amount takes five bytes: a four-byte big-endian integer part and one byte of hundredths,
// so (999, 99) is read back as 999.99.
void putAmount(Bytes& b, size_t at, std::int32_t integer, std::uint8_t hundredths) {
  putBe(b, at, static_cast<std::uint32_t>(integer));
  b[at + 4] = hundredths;
}
template <typename T>
T binaryAt(const Bytes& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
std::string textAt(const std::string& s, size_t at, size_t n) { return s.substr(at, n); }

// A 339-byte documentState answer with a distinct value in each field, so each one can be traced
// from its wire offset to its binary and text positions.
Bytes sampleDocument() {
  Bytes w(339, 0);
  w[0] = 2;
  std::memcpy(&w[1], "CLIENTE UNO", 11);
  std::memcpy(&w[102], "RUC-55", 6);
  putBe(w, 123, 4711);
  putBe(w, 127, 3601);
  std::memcpy(&w[131], "DV 12", 5);
  // 86400 seconds, one day, appears in the text as 00/01/03 00:00:00, one past the 00/01/02 shown
  // for time 0.
  putBe(w, 145, 86400);
  putBe(w, 149, 12);
  putBe(w, 155, 13);
  // A zero time still prints as a full date, the 00/01/02 00:00:00 checked at text position 197.
  putBe(w, 159, 0);
  putBe(w, 163, 14);
  w[167] = 3;
  putAmount(w, 168, 999, 99);  // amount 1 is binary only
  putAmount(w, 173, 10, 50);   // amount 2
  putAmount(w, 189, 7, 5);     // amount 5
  putBe(w, 234, 21);           // count 1
  putAmount(w, 238, 1, 1);     // amount 14
  putBe(w, 315, 30);           // count 10
  putAmount(w, 334, 26, 26);   // amount 26
  return w;
}

}  // namespace

// Fields do not keep their wire offsets: early numbers move up by one to four bytes (123 to 124,
// 145 to 148), amounts become doubles (168 to 176, 238 to 280), and the count at wire 234 lands at
// 352, after amounts that come later on the wire.
TEST(DocumentStateRecord, BinaryFormPlacesEveryKindOfField) {
  const Bytes b = toBinary(documentState, sampleDocument());
  ASSERT_EQ(b.size(), 424u);
  EXPECT_EQ(b[0], 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[1]), "CLIENTE UNO");
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[102]), "RUC-55");
  EXPECT_EQ(binaryAt<std::int32_t>(b, 124), 4711);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 128), 3601);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b[132]), "DV 12");
  // Nothing on the wire fills this 16-bit slot, so it stays zero.
  EXPECT_EQ(binaryAt<std::int16_t>(b, 146), 0);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 148), 86400);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 152), 12);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 156), 13);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 164), 14);
  EXPECT_EQ(b[168], 3);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 176), 999.99);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 184), 10.50);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 208), 7.05);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 352), 21);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 280), 1.01);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 388), 30);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 416), 26.26);
}

// The text form has no terminators: strings are padded with spaces, counts are eight zero-padded
// digits and times take 17 characters.
TEST(DocumentStateRecord, TextFormIsFixedWidthWithoutZeroBytes) {
  const std::string t = toText(documentState, sampleDocument());
  ASSERT_EQ(t.size(), 615u);
  EXPECT_EQ(t.find('\0'), std::string::npos);
  // The leading byte 2 becomes the single digit '2', directly followed by the name.
  EXPECT_EQ(textAt(t, 0, 12), "2CLIENTE UNO");
  EXPECT_EQ(textAt(t, 102, 7), "RUC-55 ");
  EXPECT_EQ(textAt(t, 123, 8), "00004711");
  EXPECT_EQ(textAt(t, 131, 17), "00/01/02 01:00:01");
  EXPECT_EQ(textAt(t, 148, 6), "DV 12 ");
  EXPECT_EQ(textAt(t, 162, 2), "00");
  EXPECT_EQ(textAt(t, 164, 17), "00/01/03 00:00:00");
  EXPECT_EQ(textAt(t, 181, 16), "0000001200000013");
  EXPECT_EQ(textAt(t, 197, 17), "00/01/02 00:00:00");
  EXPECT_EQ(textAt(t, 214, 8), "00000014");
  EXPECT_EQ(t[222], '3');
  // Amount 1 exists only in binary, so its text slot is twelve spaces.
  EXPECT_EQ(textAt(t, 223, 12), std::string(12, ' '));
  // Amount 2 is padded with spaces, while amount 5 just below is padded with zeros.
  EXPECT_EQ(textAt(t, 235, 12), "       10.50");
  EXPECT_EQ(textAt(t, 271, 12), "000000007.05");
  EXPECT_EQ(textAt(t, 379, 12), "000000001.01");
  EXPECT_EQ(textAt(t, 487, 8), "00000021");
  EXPECT_EQ(textAt(t, 559, 8), "00000030");
  EXPECT_EQ(textAt(t, 603, 12), "000000026.26");
}

// With true, writeForm writes the 615-character text form straight into out; the 8 extra bytes of
// 0xEE check that nothing is written past it.
TEST(DocumentStateRecord, OversizedValuesStayInsideTheCallersBuffer) {
  Bytes w(339, 0);
  putAmount(w, 334, 2147483647, 99);  // wider than its 12 characters
  std::memset(&w[1], 'x', 101);       // no terminator in its room
  std::vector<std::uint8_t> out(615 + 8, 0xEE);
  writeForm(documentState, w, true, out.data());
  EXPECT_EQ(std::string(out.begin() + 1, out.begin() + 102), std::string(101, 'x'));
  // 2147483647.99 needs 13 characters, so the 12-character field keeps the first twelve and drops
  // the last digit.
  EXPECT_EQ(std::string(out.begin() + 603, out.begin() + 615), "2147483647.9");
  for (size_t i = 615; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << i;
}

// A 20-byte answer is shorter than the 339-byte layout; every field beyond its end is read as
// zero, and both forms keep their full size.
TEST(DocumentStateRecord, ShortAnswerReadsAsZeros) {
  const Bytes w(20, 0);
  const std::string t = toText(documentState, w);
  EXPECT_EQ(textAt(t, 603, 12), "000000000.00");
  EXPECT_EQ(toBinary(documentState, w).size(), 424u);
}

namespace {

// A 282-byte counters answer; several pairs of wire amounts are summed into a single field of each
// form.
Bytes sampleCounters() {
  Bytes w(282, 0);
  putBe(w, 0, 3601);
  putBe(w, 4, 77);
  // A two-byte field, read back as a 16-bit value at binary offset 16.
  putBe(w, 16, 5, 2);
  putBe(w, 18, 6);
  // These four amounts add up to 1 + 2 + 3 + 4.50 = 10.50, the sum checked at binary 136; dump
  // labels the single value 4.50 as "X% factura".
  putAmount(w, 37, 1, 0);  // 7% factura
  putAmount(w, 42, 2, 0);
  putAmount(w, 47, 3, 0);
  putAmount(w, 52, 4, 50);
  putAmount(w, 71, 10, 0);  // DB taxes
  putAmount(w, 86, 20, 0);
  putAmount(w, 105, 1, 1);  // CR taxes
  putAmount(w, 120, 2, 2);
  putAmount(w, 152, 55, 0);  // cheque: binary only
  putAmount(w, 161, 66, 0);  // clubes
  putBe(w, 130, 9);          // NumPagosEfectivo
  putBe(w, 211, 10);         // NumPagosOtros3
  putAmount(w, 215, 1, 0);   // facturaCalc 7 .. X
  putAmount(w, 230, 8, 25);
  putAmount(w, 250, 5, 0);   // DBCalc X
  putAmount(w, 270, 6, 0);   // CRCalc X
  // 0x0102 is 258, the eight digits that end the text form.
  putBe(w, 275, 0x0102, 2);
  putAmount(w, 277, 3, 30);
  return w;
}

}  // namespace

TEST(CountersRecord, BinaryFormHoldsComputedSums) {
  const Bytes b = toBinary(counters, sampleCounters());
  ASSERT_EQ(b.size(), 472u);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 0), 3601);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 4), 77);
  EXPECT_EQ(binaryAt<std::int16_t>(b, 16), 5);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 20), 6);
  // 10 + 20 from the two DB tax amounts.
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 128), 30.0);   // ISC notas DB
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 136), 10.5);   // ISC factura
  // 1.01 + 2.02 from the two CR tax amounts.
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 192), 3.03);   // ISC notas CR
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 240), 55.0);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 296), 9);
  EXPECT_EQ(binaryAt<std::int32_t>(b, 332), 10);
  // 1.00 + 8.25 from the two facturaCalc amounts.
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 368), 9.25);  // ISC facturaCalc
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 408), 5.0);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 448), 6.0);
  EXPECT_DOUBLE_EQ(binaryAt<double>(b, 456), 3.3);
  EXPECT_EQ(binaryAt<std::int16_t>(b, 464), 0x0102);
}

TEST(CountersRecord, TextFormRepeatsAndBlanksWhereTheLayoutSays) {
  const std::string t = toText(counters, sampleCounters());
  ASSERT_EQ(t.size(), 749u);
  EXPECT_EQ(t.find('\0'), std::string::npos);
  // The 17-character time for 3601 seconds, immediately followed by the Z number 77 as eight
  // digits.
  EXPECT_EQ(textAt(t, 0, 25), "00/01/02 01:00:0100000077");
  EXPECT_EQ(textAt(t, 41, 16), "0000000500000006");
  // The DB sum 30.00 and the factura sum 10.50 sit next to each other, each nine digits, a point
  // and two decimals.
  EXPECT_EQ(textAt(t, 213, 24), "000000030.00000000010.50");
  EXPECT_EQ(textAt(t, 309, 12), "000000003.03");
  EXPECT_EQ(textAt(t, 349, 12), "000000000.00");
  EXPECT_EQ(textAt(t, 385, 12), "000000066.00");
  EXPECT_EQ(textAt(t, 397, 12), std::string(12, ' '));
  EXPECT_EQ(textAt(t, 469, 8), "00000009");
  EXPECT_EQ(textAt(t, 541, 8), "00000010");
  EXPECT_EQ(textAt(t, 585, 12), "000000008.25");
  // This slot repeats the 8.25 printed just before it.
  EXPECT_EQ(textAt(t, 597, 12), textAt(t, 585, 12));
  EXPECT_EQ(textAt(t, 657, 12), "000000005.00");
  EXPECT_EQ(textAt(t, 717, 12), "000000006.00");
  // The last amount, 3.30, is followed by 258 from the two-byte field.
  EXPECT_EQ(textAt(t, 729, 20), "000000003.3000000258");
}

// open_memstream collects what dump writes; the buffer is valid only after fclose and is then
// released with free.
TEST(CountersRecord, DumpPrintsLabelsWithSinglePercent) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* f = open_memstream(&text, &size);
  dump(counters, sampleCounters(), f);
  std::fclose(f);
  const std::string out(text, size);
  std::free(text);
  // The Z number 77 is printed as eight hex digits, amounts with six decimals, and each line ends
  // in CR LF.
  EXPECT_NE(out.find("Numero ultimo Z: 0000004d\r\n"), std::string::npos);
  EXPECT_NE(out.find("Total X% factura: 4.500000\r\n"), std::string::npos);
  EXPECT_NE(out.find("Total ISC facturaCalc: 9.250000\r\n"), std::string::npos);
  // The dump ends with an empty line, giving two CR LF pairs in a row.
  EXPECT_EQ(out.substr(out.size() - 4), "\r\n\r\n");
}

// The 194-byte wire answer holds three strings at 0, 101 and 154, a byte at 175 and four tail
// bytes at 190 to 193.
TEST(InitialisationRecord, BothFormsTakeTheTailBytes) {
  Bytes w(194, 0);
  std::memcpy(&w[0], "EMPRESA", 7);
  std::memcpy(&w[101], "CALLE", 5);
  std::memcpy(&w[154], "RUC", 3);
  w[175] = 7;
  w[190] = 1, w[191] = 2, w[192] = 3, w[193] = 99;
  const Bytes b = toBinary(initialisation, w);
  ASSERT_EQ(b.size(), 180u);
  EXPECT_EQ(b[175], 7);
  // In binary the tail bytes follow the byte at 175 directly, which makes the form 180 bytes long.
  EXPECT_EQ(Bytes(b.begin() + 176, b.end()), (Bytes{1, 2, 3, 99}));
  const std::string t = toText(initialisation, w);
  ASSERT_EQ(t.size(), 185u);
  EXPECT_EQ(textAt(t, 0, 8), "EMPRESA ");
  EXPECT_EQ(textAt(t, 101, 6), "CALLE ");
  EXPECT_EQ(textAt(t, 154, 4), "RUC ");
  // The byte and the four tail bytes become two decimal digits each, so 7, 1, 2, 3, 99 reads
  // "0701020399" and 99 is not printed in hex.
  EXPECT_EQ(textAt(t, 175, 10), "0701020399");
}

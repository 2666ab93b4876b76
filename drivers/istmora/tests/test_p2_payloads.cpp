// Command payloads built from the callers' fixed-layout input texts.
#include <gtest/gtest.h>

#include <cstring>

#include "records_payloads.h"
#include "test_p2_inputs.h"

using namespace istmora::records;

namespace {

std::uint32_t be32(const Bytes& b, size_t at) {
  return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
// Reads the NUL-terminated text starting at `at`. The payloads pad their text fields with NULs, so
// each field ends within its room.
std::string textAt(const Bytes& b, size_t at) { return reinterpret_cast<const char*>(&b[at]); }

std::string itemInput(const std::string& description, const std::string& price = "00012.250") {
  return istmora_test::itemText(description, "0000003.50", price);
}

}  // namespace

// The payload is width + 29 bytes. The code takes 16 bytes, the description width + 1 from offset
// 16, and the numbers start at r + 16. The quantity "0000003.50" gives 3 and 50, the price
// "00012.250" gives 12 and 25, and the classes "12" give the values 1 and 2.
TEST(ItemPayload, PlacesEveryFieldAfterTheLineWidthRoom) {
  for (int width : {40, 80}) {
    const std::string input = itemInput("CAFE");
    auto p = itemPayload(input.c_str(), width);
    ASSERT_TRUE(p) << width;
    ASSERT_EQ(p->size(), size_t(width + 29));
    const size_t r = width + 1;
    EXPECT_EQ(textAt(*p, 0), "ART-001");
    EXPECT_EQ(textAt(*p, 16), "CAFE");
    EXPECT_EQ(be32(*p, r + 16), 3u);
    EXPECT_EQ((*p)[r + 20], 50);
    EXPECT_EQ(be32(*p, r + 21), 12u);
    EXPECT_EQ((*p)[r + 25], 25);
    EXPECT_EQ((*p)[r + 26], 1);
    EXPECT_EQ((*p)[r + 27], 2);
  }
}

// Only 40 and 80 are accepted. Every other width, negative or zero included, returns an empty
// optional from each builder.
TEST(LineWidthPayloads, AWidthThePrinterDoesNotHaveBuildsNothing) {
  const std::string item = itemInput("CAFE");
  const std::string payment = istmora_test::paymentText("00", "EFECTIVO", "000000010.00");
  for (int width : {-20, 0, 39, 41, 81, 4000}) {
    SCOPED_TRACE(width);
    EXPECT_FALSE(itemPayload(item.c_str(), width));
    EXPECT_FALSE(discountPayload("01.00DESCUENTO", width));
    EXPECT_FALSE(paymentPayload(payment.c_str(), width));
    EXPECT_FALSE(headerPayload("A\0B\0C\0D\0E\0", width));
  }
}

// Thousandths round half up: .255 becomes 26 hundredths and .254 becomes 25. At 0.995 the rounding
// carries into the integer part, giving 1 and 0.
TEST(ItemPayload, PriceThousandthsRoundHalfUpToHundredths) {
  const struct { const char* digits; std::uint32_t integer; std::uint8_t hundredths; } cases[] = {
      {"00012.250", 12, 25}, {"00012.255", 12, 26}, {"00012.254", 12, 25}, {"00000.995", 1, 0}};
  for (const auto& c : cases) {
    auto p = itemPayload(itemInput("X", c.digits).c_str(), 40);
    ASSERT_TRUE(p);
    EXPECT_EQ(be32(*p, 41 + 21), c.integer) << c.digits;
    EXPECT_EQ((*p)[41 + 25], c.hundredths) << c.digits;
  }
}

// The description room is exactly the line width: 40 characters fit at 40 columns, and 41 need 80.
TEST(ItemPayload, DescriptionLongerThanTheLineIsAnInputError) {
  EXPECT_TRUE(itemPayload(itemInput(std::string(40, 'D')).c_str(), 40));
  EXPECT_FALSE(itemPayload(itemInput(std::string(41, 'D')).c_str(), 40));
  EXPECT_TRUE(itemPayload(itemInput(std::string(41, 'D')).c_str(), 80));
}

// 16 code bytes and 41 description bytes with no NUL anywhere. The builder must give up after
// width + 1 description bytes instead of scanning on for a terminator.
TEST(ItemPayload, UnterminatedDescriptionIsNotReadPastItsRoom) {
  // Exactly code + 41 description bytes and no terminator anywhere.
  std::vector<char> input(16 + 41, 'D');
  EXPECT_FALSE(itemPayload(input.data(), 40));
}

// The input ends after "00002", inside the quantity. The quantity reads 2 and the price, which has
// no digits left, reads 0, with nothing read past the terminator.
TEST(ItemPayload, ShortNumbersReadAsZeroWithoutReadingOn) {
  std::string s("A\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  s += std::string("DESC\0" "00002", 10);  // input ends inside the quantity
  std::vector<char> exact(s.begin(), s.end());
  exact.push_back('\0');
  auto p = itemPayload(exact.data(), 40);
  ASSERT_TRUE(p);
  EXPECT_EQ(be32(*p, 41 + 16), 2u);
  EXPECT_EQ(be32(*p, 41 + 21), 0u);
}

namespace {

std::string documentInput(const std::string& first, const std::string& second, const std::string& third) {
  return istmora_test::documentText(first, second, third);
}

}  // namespace

// Type '1' becomes byte value 1. The name takes 1 to 101 (100 characters and a NUL) and the id 102
// to 122 (20 characters). The customer 42 and the hexadecimal reference "  00ff1A" sit big-endian
// at 123 and 127. The check text takes 131 to 144 (13 characters), and bytes 145 to 156 stay zero.
TEST(DocumentPayload, TextsNumbersAndHexNumber) {
  auto p = documentPayload(documentInput("JUAN PEREZ", "8-123-456", "DV07").c_str());
  ASSERT_TRUE(p);
  ASSERT_EQ(p->size(), 157u);
  EXPECT_EQ((*p)[0], 1);
  EXPECT_EQ(textAt(*p, 1), "JUAN PEREZ");
  EXPECT_EQ(textAt(*p, 102), "8-123-456");
  EXPECT_EQ(be32(*p, 123), 42u);
  EXPECT_EQ(be32(*p, 127), 0xff1Au);
  EXPECT_EQ(textAt(*p, 131), "DV07");
  EXPECT_TRUE(std::all_of(p->begin() + 145, p->end(), [](auto b) { return b == 0; }));
}

// The three limits 100, 20 and 13 are accepted, and one character more in any field is refused.
TEST(DocumentPayload, OverlongTextsAreInputErrors) {
  EXPECT_TRUE(documentPayload(documentInput(std::string(100, 'N'), std::string(20, 'R'), std::string(13, 'T')).c_str()));
  EXPECT_FALSE(documentPayload(documentInput(std::string(101, 'N'), "R", "T").c_str()));
  EXPECT_FALSE(documentPayload(documentInput("N", std::string(21, 'R'), "T").c_str()));
  EXPECT_FALSE(documentPayload(documentInput("N", "R", std::string(14, 'T')).c_str()));
}

// "000000125.5" gives 125 and 5 in a 12-byte payload. A discount is a 5-byte amount plus 40 bytes
// of text room, so 41 characters are refused. In a payment, the code digits become 1 and 2, the
// text has room from 2 to 42, and the amount goes at 43 and 47, 48 bytes in all.
TEST(AmountPayloads, SubtotalDiscountAndPayment) {
  Bytes sub = subTotalPayload("000000125.5");
  ASSERT_EQ(sub.size(), 12u);
  EXPECT_EQ(be32(sub, 0), 125u);
  EXPECT_EQ(sub[4], 5);

  auto discount = discountPayload("05.25DESCUENTO", 40);
  ASSERT_TRUE(discount);
  ASSERT_EQ(discount->size(), 45u);
  EXPECT_EQ(be32(*discount, 0), 5u);
  EXPECT_EQ((*discount)[4], 25);
  EXPECT_EQ(textAt(*discount, 5), "DESCUENTO");
  EXPECT_FALSE(discountPayload(("01.00" + std::string(41, 'T')).c_str(), 40));

  const std::string payment = istmora_test::paymentText("12", "EFECTIVO", "000000020.75");
  auto pay = paymentPayload(payment.c_str(), 40);
  ASSERT_TRUE(pay);
  ASSERT_EQ(pay->size(), 48u);
  EXPECT_EQ((*pay)[0], 1);
  EXPECT_EQ((*pay)[1], 2);
  EXPECT_EQ(textAt(*pay, 2), "EFECTIVO");
  EXPECT_EQ(be32(*pay, 43), 20u);
  EXPECT_EQ((*pay)[47], 75);
  EXPECT_FALSE(paymentPayload(("12" + std::string(41, 'T')).c_str(), 40));
}

TEST(HeaderPayload, FiveLinesNarrowTwoLinesWide) {
  const std::string five("A\0B\0C\0D\0E\0", 10);
  auto narrow = headerPayload(five.c_str(), 40);
  ASSERT_TRUE(narrow);
  ASSERT_EQ(narrow->size(), 205u);
  EXPECT_EQ(textAt(*narrow, 4 * 41), "E");

  EXPECT_FALSE(headerPayload(five.c_str(), 80));
  auto wide = headerPayload(std::string("A\0B\0\0\0\0", 7).c_str(), 80);
  ASSERT_TRUE(wide);
  ASSERT_EQ(wide->size(), 162u);
  EXPECT_EQ(textAt(*wide, 81), "B");

  EXPECT_FALSE(headerPayload((std::string(41, 'L') + std::string(5, '\0')).c_str(), 40));
}

// The texts sit at 0, 101 and 154. The first tail byte goes to 175, and the last four to 190 to
// 193, 194 bytes in all. The second text's room runs from 101 to 153, 52 characters and a NUL, so
// 53 are refused.
TEST(InitialisationPayload, TextsAndTailBytes) {
  const std::string input = std::string("EMPRESA\0CALLE 1\0RUC\0", 20) + "\x07\x01\x02\x03\x04";
  auto p = initialisationPayload(input.c_str());
  ASSERT_TRUE(p);
  ASSERT_EQ(p->size(), 194u);
  EXPECT_EQ(textAt(*p, 0), "EMPRESA");
  EXPECT_EQ(textAt(*p, 101), "CALLE 1");
  EXPECT_EQ(textAt(*p, 154), "RUC");
  EXPECT_EQ((*p)[175], 7);
  EXPECT_EQ(Bytes(p->begin() + 190, p->end()), (Bytes{1, 2, 3, 4}));
  EXPECT_FALSE(initialisationPayload((std::string("E\0", 2) + std::string(53, 'S')).c_str()));
}

// The 23-byte record becomes 25 bytes. The number copied in host order at 19 is read back
// big-endian, so the builder converts it.
TEST(FixedPayloads, ConfigurationSerialisationSearchAndFileName) {
  std::uint8_t config[23] = {};
  config[0] = 'C';
  config[18] = 1;
  const std::uint32_t number = 0x01020304;
  std::memcpy(config + 19, &number, 4);
  Bytes c = configurationPayload(config);
  ASSERT_EQ(c.size(), 25u);
  EXPECT_EQ(c[0], 'C');
  EXPECT_EQ(c[18], 1);
  EXPECT_EQ(be32(c, 19), 0x01020304u);

  // The first 6 characters are kept, followed by 7 spaces and a NUL in place of the next eight.
  // Characters 14 to 27 are kept as given.
  Bytes s = serialisationPayload("ABCDEFxxxxxxxx0123456789WXYZ");
  EXPECT_EQ(std::string(s.begin(), s.end()), std::string("ABCDEF       \0" "0123456789WXYZ", 28));

  Bytes search = searchPayload(1, 2, 3, 4, 7);
  ASSERT_EQ(search.size(), 32u);
  EXPECT_EQ(be32(search, 12), 3u);
  EXPECT_EQ(be32(search, 16), 4u);
  EXPECT_EQ(be32(search, 20), 1u);
  EXPECT_EQ(be32(search, 24), 2u);
  EXPECT_EQ(search[28], 7);

  // Printer file names are exactly 11 bytes: shorter names are padded with spaces and longer ones
  // cut.
  Bytes name = printerFileName("LOGO.BMP");
  EXPECT_EQ(std::string(name.begin(), name.end()), "LOGO.BMP   ");
  Bytes longName = printerFileName("VERYLONGNAME.TXT");
  EXPECT_EQ(std::string(longName.begin(), longName.end()), "VERYLONGNAM");
}

// The cut keeps room for the feed: 39 characters, a feed and a NUL, then the other 11 with a feed.
TEST(LinePayloads, CutsLinesWiderThanThePrinter) {
  const std::string line50(50, 'x');
  auto lines = linePayloads(line50, 40);
  ASSERT_EQ(lines.size(), 2u);
  Bytes first(39, 'x');
  first.push_back('\n');
  first.push_back(0);
  Bytes second(11, 'x');
  second.push_back('\n');
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], second);
}

// Every line but the last is followed by a NUL. An empty text gives no payloads. Forty characters
// plus their feed make 41, which is wider than 40, so they become two payloads.
TEST(LinePayloads, OneCommandPerLine) {
  auto lines = linePayloads("UNO\nDOS", 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (Bytes{'U', 'N', 'O', '\n', 0}));
  EXPECT_EQ(lines[1], (Bytes{'D', 'O', 'S', '\n'}));
  EXPECT_TRUE(linePayloads("", 40).empty());
  EXPECT_EQ(linePayloads(std::string(40, 'y') + "\n", 40).size(), 2u);  // 41 with its feed
}

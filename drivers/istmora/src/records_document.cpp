// The document state record: 339 bytes in the answer, 424 binary, 615 text.
#include "records_fields.h"

namespace istmora::records {
namespace {

using namespace rows;

constexpr auto kFields = [] {
  std::array<Field, 49> f{};
  int i = 0;
  f[i++] = byteDigit(0, 0, 0);  // document type
  f[i++] = chars(1, 1, 1, 101);
  f[i++] = chars(102, 102, 102, 21);
  f[i++] = count(123, 124, 123);
  f[i++] = time(127, 128, 131);
  f[i++] = chars(131, 132, 148, 14);
  f[i++] = {nullptr, Wire::Zero, 0, Binary::Int16, 146, Text::Digits2, 162};
  f[i++] = time(145, 148, 164);
  f[i++] = count(149, 152, 181);
  f[i++] = count(155, 156, 189);
  f[i++] = time(159, 160, 197);
  f[i++] = count(163, 164, 214);
  f[i++] = byteDigit(167, 168, 222);  // flag byte; 223-234 stay blank
  f[i++] = {nullptr, Wire::Amount, 168, Binary::Real, 176, Text::None, 0};
  for (int k = 0; k < 3; ++k) f[i++] = amount(173 + 5 * k, 184 + 8 * k, 235 + 12 * k, nullptr, Text::Amount12);
  for (int k = 0; k < 9; ++k) f[i++] = amount(189 + 5 * k, 208 + 8 * k, 271 + 12 * k);
  for (int k = 0; k < 9; ++k) {  // count k+1 and amount 14+k share a 9-byte group
    f[i++] = count(234 + 9 * k, 352 + 4 * k, 487 + 8 * k);
    f[i++] = amount(238 + 9 * k, 280 + 8 * k, 379 + 12 * k);
  }
  f[i++] = count(315, 388, 559);
  for (int k = 0; k < 4; ++k) f[i++] = amount(319 + 5 * k, 392 + 8 * k, 567 + 12 * k);
  return complete(f, i);
}();

}  // namespace

const Layout documentState{kFields, 339, 424, 615};

}  // namespace istmora::records

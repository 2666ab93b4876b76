// The fiscal initialisation record: 194 bytes on the wire, 180 binary, 185 text.
#include "records_fields.h"

namespace istmora::records {
namespace {

using namespace rows;

constexpr Field byteAsDigits(int wire, int bin, int text) {
  return {nullptr, Wire::Byte, wire, Binary::Byte, bin, Text::Digits2, text};
}

constexpr std::array<Field, 8> kFields{
    chars(0, 0, 0, 101),        chars(101, 101, 101, 53), chars(154, 154, 154, 21),
    byteAsDigits(175, 175, 175), byteAsDigits(190, 176, 177), byteAsDigits(191, 177, 179),
    byteAsDigits(192, 178, 181), byteAsDigits(193, 179, 183),
};

}  // namespace

const Layout initialisation{kFields, 194, 180, 185};

}  // namespace istmora::records

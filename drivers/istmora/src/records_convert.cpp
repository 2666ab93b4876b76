// One converter for every record table: answer bytes to binary and text forms.
#include <algorithm>
#include <cstring>

#include "link.h"
#include "records.h"

namespace istmora::records {
namespace {

// One decoded field: integer fields use integer, amounts and sums use amount, text fields point
// into the answer copy.
struct Value {
  std::int64_t integer = 0;
  double amount = 0;
  const std::uint8_t* text = nullptr;
};

// Up to four bytes high byte first, unsigned; Be32 and Amount cast the result to int32 to get the
// sign.
std::int64_t readBe(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// Characters each text format takes; Date is 17 for "YY/MM/DD hh:mm:ss".
int textWidth(const Field& f) {
  switch (f.text) {
    case Text::Digit: return 1;
    case Text::Digits2: return 2;
    case Text::Digits8: return 8;
    case Text::Amount12:
    case Text::Amount012: return 12;
    case Text::Date: return 17;
    case Text::Chars: return f.room;
    case Text::None: break;
  }
  return 0;
}

class Converter {
 public:
  Converter(const Layout& layout, std::span<const std::uint8_t> wire)
      : layout_(layout), wire_(wire.begin(), wire.end()), binary_(layout.binarySize, 0) {
    // A short answer reads as zeros rather than past its end.
    if (wire_.size() < static_cast<size_t>(layout.wireSize)) wire_.resize(layout.wireSize, 0);
    // Fields are stored in table order, so a Sum in the binary form sees only the amounts of
    // fields earlier in the table.
    for (const Field& f : layout_.fields) store(f, value(f));
  }

  const Bytes& binary() const { return binary_; }

  // Starts all blanks; each field overwrites its own slice, so shorter values leave blanks after
  // them and positions no field covers stay blank.
  std::string text() const {
    std::string out(layout_.textSize, ' ');
    for (const Field& f : layout_.fields) place(out, f, format(f, value(f)));
    return out;
  }

  void dump(std::FILE* to) const {
    for (const Field& f : layout_.fields) {
      // Only labelled fields are printed; non-amounts show the low 32 bits of the integer.
      if (!f.label) continue;
      Value v = value(f);
      if (isAmount(f))
        std::fprintf(to, "%s: %f\r\n", f.label, v.amount);
      else
        std::fprintf(to, "%s: %.8x\r\n", f.label, static_cast<unsigned>(v.integer));
    }
    std::fprintf(to, "\r\n");
  }

 private:
  static bool isAmount(const Field& f) {
    return f.wire == Wire::Amount || f.wire == Wire::Sum || f.binary == Binary::Real;
  }

  Value value(const Field& f) const {
    const std::uint8_t* p = wire_.data() + f.wireAt;
    Value v;
    switch (f.wire) {
      case Wire::Byte: v.integer = p[0]; break;
      case Wire::Be16: v.integer = readBe(p, 2); break;
      case Wire::Be32: v.integer = static_cast<std::int32_t>(readBe(p, 4)); break;
      case Wire::Time: v.integer = readBe(p, 4); break;
      case Wire::Amount:
        // E.g. 00 00 00 0C 32 reads as 12 plus 50 hundredths, 12.50.
        v.amount = static_cast<std::int32_t>(readBe(p, 4)) + p[4] / 100.0;
        break;
      case Wire::Text: v.text = p; break;
      case Wire::Zero: break;
      case Wire::Sum:
        // Adds the doubles stored at the listed binary offsets, stopping at the first negative
        // one; up to four terms.
        for (std::int16_t at : f.sumOf) {
          if (at < 0) break;
          double term;
          std::memcpy(&term, binary_.data() + at, sizeof term);
          v.amount += term;
        }
        break;
    }
    return v;
  }

  void store(const Field& f, const Value& v) {
    std::uint8_t* out = binary_.data() + f.binaryAt;
    auto put = [out](auto x) { std::memcpy(out, &x, sizeof x); };
    switch (f.binary) {
      case Binary::None: break;
      case Binary::Byte: put(static_cast<std::uint8_t>(v.integer)); break;
      case Binary::Int16: put(static_cast<std::int16_t>(v.integer)); break;
      case Binary::Int32: put(static_cast<std::int32_t>(v.integer)); break;
      case Binary::Real: put(v.amount); break;
      // Copies room bytes from the answer, so it needs a Text wire field to point at.
      case Binary::Bytes: std::memcpy(out, v.text, f.room); break;
    }
  }

  static std::string format(const Field& f, const Value& v) {
    char buf[64];
    // Digit formats use the integer cut to int; a width is a minimum, so larger numbers come out
    // longer and are then cut by place.
    const int n = static_cast<int>(v.integer);
    switch (f.text) {
      case Text::None: return {};
      case Text::Digit: std::snprintf(buf, sizeof buf, "%01d", n); break;
      case Text::Digits2: std::snprintf(buf, sizeof buf, "%02d", n); break;
      case Text::Digits8: std::snprintf(buf, sizeof buf, "%08d", n); break;
      case Text::Amount12: std::snprintf(buf, sizeof buf, "%12.2f", v.amount); break;
      case Text::Amount012: std::snprintf(buf, sizeof buf, "%012.2f", v.amount); break;
      case Text::Date: return printerDateText(static_cast<std::uint32_t>(v.integer));
      case Text::Chars: {
        // The text stops at its first zero byte or after room bytes.
        auto* end = static_cast<const std::uint8_t*>(std::memchr(v.text, 0, f.room));
        return std::string(v.text, end ? end : v.text + f.room);
      }
    }
    return buf;
  }

  // A value wider than its field is cut at the field's end, so it never
  // spills over a neighbour or past the caller's buffer.
  static void place(std::string& out, const Field& f, const std::string& s) {
    // E.g. "%08d" of 123456789 gives nine characters, and only "12345678" is kept.
    const size_t n = std::min<size_t>(s.size(), textWidth(f));
    out.replace(f.textAt, n, s, 0, n);
  }

  const Layout& layout_;
  Bytes wire_;
  Bytes binary_;
};

}  // namespace

Bytes toBinary(const Layout& layout, std::span<const std::uint8_t> wire) {
  return Converter(layout, wire).binary();
}

std::string toText(const Layout& layout, std::span<const std::uint8_t> wire) {
  return Converter(layout, wire).text();
}

// out must hold formSize(layout, textMode) bytes; nothing more is written.
void writeForm(const Layout& layout, std::span<const std::uint8_t> wire, bool textMode, std::uint8_t* out) {
  Converter converter(layout, wire);
  if (textMode) {
    const std::string text = converter.text();
    std::memcpy(out, text.data(), text.size());
  } else {
    std::memcpy(out, converter.binary().data(), converter.binary().size());
  }
}

void dump(const Layout& layout, std::span<const std::uint8_t> wire, std::FILE* to) {
  Converter(layout, wire).dump(to);
}

}  // namespace istmora::records

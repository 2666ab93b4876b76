/*
 * Renders documents and X or Z reports as plain text for 48-column paper. A visitor turns each
 * document line into text. Items, texts and payments go through lineText. The subtotal line prints
 * the document's subtotal, tax and total at the place where it stands. Money and quantities stay
 * fixed-point integers and are formatted without floating point.
 */
#include "journal_text.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "text_encoding.h"
#include "text_util.h"

namespace {

constexpr std::size_t kPaperWidth = 48;
const std::string kRule(kPaperWidth, '-');

// `left` and `right` on one line of the paper, `right` against the right edge.
std::string columns(std::string_view left, std::string_view right) {
  // Widths count UTF-8 characters, not bytes, so names with accents still line up. When the two
  // parts fill the paper, for example 40 + 8 = 48, the gap drops to a single space and the line
  // runs past the width.
  const std::size_t used = utf8Length(left) + utf8Length(right);
  const std::size_t gap = used < kPaperWidth ? kPaperWidth - used : 1;
  return std::string(left) + std::string(gap, ' ') + std::string(right) + "\n";
}

std::string stampLine(const std::string& registrationNumber, const PrinterClock& clock) {
  return columns("Registro: " + registrationNumber,
                 formatForReading(clock.date) + " " + clock.timeForReading());
}

std::string headerText(const DocumentHeader& header) {
  std::string text = "Cliente: " + header.customerName + "\n" +
                     "RUC/Cedula: " + header.identification + "  DV: " + header.checkDigits + "\n";
  if (header.reference) {
    text += "Factura de referencia: " + header.reference->number + " del " +
            formatForReading(header.reference->date) + "\n" +
            "Impresora de referencia: " + header.reference->registrationNumber + "\n";
  }
  return text;
}

std::string lineText(const ItemLine& item) {
  // A title line, then a detail line with the tax code and the amount padded to 14 characters. For
  // example, quantity 1500 and price 250 print "1.500 x 2.50". The amount is (1500 * 250 + 500) /
  // 1000 = 375 cents, which prints as "3.75".
  const std::string title = (item.isDiscount ? "DESCUENTO " : "") + item.description;
  const std::string detail = "  " + formatQuantity(item.quantityThousandths) + " x " +
                             formatMoney(item.priceCents) + "  " + item.code;
  return title + "\n" +
         columns(detail, "T" + std::to_string(item.taxCode) + padLeft(formatMoney(item.amountCents()), 14));
}

std::string lineText(const TextLine& line) { return line.text + "\n"; }

std::string lineText(const PaymentLine& payment) {
  return columns("PAGO " + payment.code + " " + payment.term, formatMoney(payment.amountCents));
}

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17).
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

std::string bodyText(const FiscalDocument& document) {
  std::string text;
  for (const DocumentLine& line : document.lines) {
    text += std::visit(
        Overloaded{[&document](const SubtotalLine&) {
                     return columns("SUBTOTAL", formatMoney(document.subtotalCents)) +
                            columns("IMPUESTO", formatMoney(document.taxCents())) +
                            columns("TOTAL", formatMoney(document.totalCents()));
                   },
                   [](const auto& other) { return lineText(other); }},
        line);
  }
  return text;
}

}  // namespace

std::string formatMoney(std::int64_t cents) {
  // The negation is done in unsigned arithmetic, so the int64 minimum still gives its magnitude.
  // For example, -5 prints as "-0.05".
  const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents)
                                            : static_cast<std::uint64_t>(cents);
  return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
         zeroPadded(magnitude % 100, 2);
}

// Three decimals, for example 2500 thousandths gives "2.500".
std::string formatQuantity(std::int64_t thousandths) {
  return std::to_string(thousandths / 1000) + "." +
         zeroPadded(static_cast<std::uint64_t>(thousandths % 1000), 3);
}

std::string renderDocument(const FiscalDocument& document, const std::string& registrationNumber,
                           std::optional<std::uint32_t> number, const PrinterClock& clock) {
  const std::string title = documentKindTitle(document.header.kind);
  // Without a number the document prints as voided. It ends with the annulment notice instead of
  // the FIN line.
  std::string text = title + (number ? " No. " + zeroPadded(*number, 8) : "") + "\n" +
                     stampLine(registrationNumber, clock) + headerText(document.header) + kRule +
                     "\n" + bodyText(document) + kRule + "\n";
  if (number) return text + "FIN " + title + " No. " + zeroPadded(*number, 8) + "\n";
  return text + "*** DOCUMENTO ANULADO: SIN RESPUESTA DE CIERRE ***\n";
}

std::string renderReport(const SimulatorState& state, std::optional<std::uint32_t> zNumber,
                         const PrinterClock& clock) {
  // A Z report carries a four-digit number and an X report none. Each kind's line shows, from
  // state.series indexed by the kind's enum value, the count, the last number and the total since
  // the last Z report.
  std::string text = zNumber ? "REPORTE Z No. " + zeroPadded(*zNumber, 4) + "\n" : "REPORTE X\n";
  text += stampLine(state.registrationNumber, clock) + kRule + "\n";
  for (int kind = 0; kind < kDocumentKindCount; ++kind) {
    const auto& series = state.series[static_cast<std::size_t>(kind)];
    text += columns(documentKindTitle(static_cast<DocumentKind>(kind)) + ": " +
                        std::to_string(series.countSinceZ) + " (ultimo " +
                        zeroPadded(series.lastNumber, 8) + ")",
                    formatMoney(series.totalCentsSinceZ));
  }
  return text + kRule + "\n";
}

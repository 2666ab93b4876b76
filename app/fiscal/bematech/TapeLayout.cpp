#include "TapeLayout.h"

#include "FixedWidthNumbers.h"
#include "Windows1252.h"
#include "text_encoding.h"

namespace fiscal::bematech {

namespace {

const std::string kDoubleRule(kTapeWidth, '=');
const std::string kRule(kTapeWidth, '-');

std::size_t columns(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

std::string leftRight(std::string_view left, std::string_view right) {
    const std::size_t used = columns(left) + columns(right);
    // Fills the space between the two texts so the line is exactly 48 columns: "TOTAL" and "12.50"
    // use 10, leaving a gap of 38. Texts that together reach the width get one space and run past
    // it.
    const std::size_t gap = used < kTapeWidth ? kTapeWidth - used : 1;
    return std::string(left) + std::string(gap, ' ') + std::string(right);
}

std::string centered(std::string_view text) {
    const std::size_t width = columns(text);
    // Only left padding is added: 10 columns get (48-10)/2 = 19 spaces. Text as wide as the tape,
    // or wider, is returned as is.
    return width < kTapeWidth ? std::string((kTapeWidth - width) / 2, ' ') + std::string(text) : std::string(text);
}

// Windows-1252 text cut into lines of the tape's width.
TapeLines wrapped(std::string_view text) {
    TapeLines lines;
    // Cuts by bytes, which equal columns because Windows-1252 has one byte per character. Each
    // piece is converted only after cutting, so no UTF-8 sequence is split; empty text gives no
    // lines.
    for (std::size_t start = 0; start < text.size(); start += kTapeWidth)
        lines.push_back(::windows1252ToUtf8(text.substr(start, kTapeWidth)));
    return lines;
}

void append(TapeLines& lines, const TapeLines& more) { lines.insert(lines.end(), more.begin(), more.end()); }

std::string unitPriceText(const SaleItem& item) {
    // A price with 3 decimals is held in thousandths and printed like a quantity; any other price
    // is in cents.
    if (item.priceDecimals == 3) return formatQuantity(item.unitPrice);
    return formatMoney(item.unitPrice);
}

TapeLines stampLines(const PrintoutStamp& stamp) {
    return {kDoubleRule, centered("BEMATECH MP-4000 TH FI"), leftRight("Serie " + stamp.serial, stamp.dateTime)};
}

TapeLines salesTotalsLines(std::string_view heading, const SalesTotals& totals) {
    TapeLines lines{leftRight(std::string(heading), std::to_string(totals.documents) + " doc.")};
    for (const auto& [aliquota, base] : totals.baseCents) {
        // An aliquota with a base but no tax entry prints a tax of 0.00.
        const auto tax = totals.taxCents.find(aliquota);
        lines.push_back(leftRight("  Base (" + aliquota + ")", formatMoney(base)));
        lines.push_back(leftRight("  Impuesto (" + aliquota + ")",
                                  formatMoney(tax == totals.taxCents.end() ? 0 : tax->second)));
    }
    lines.push_back(leftRight("  Total", formatMoney(totals.totalCents)));
    return lines;
}

}  // namespace

std::string documentTitle(DocumentKind kind, int number) {
    // The number is zero-padded to 8 digits: 42 gives "FACTURA 00000042".
    return (kind == DocumentKind::Invoice ? "FACTURA " : "NOTA DE CREDITO ") + zeroPadded(number, 8);
}

TapeLines documentHeaderLines(const FiscalDocument& document, const PrintoutStamp& stamp) {
    TapeLines lines = stampLines(stamp);
    lines.push_back(centered(documentTitle(document.kind(), document.number())));
    const DocumentHeader& header = document.header();
    append(lines, wrapped("RUC: " + header.ruc));
    append(lines, wrapped("Cliente: " + header.name));
    // Invoices print the address; credit notes print the invoice they refer to in its place.
    if (document.kind() == DocumentKind::Invoice) {
        append(lines, wrapped("Direccion: " + header.address));
    } else {
        append(lines, wrapped("Factura ref.: " + header.referenceNumber + " del " + header.referenceDate));
    }
    lines.push_back(kRule);
    return lines;
}

TapeLines itemLines(const SaleItem& item) {
    // An extended description replaces the short one, and the code, when present, leads the first
    // line.
    const std::string& text = item.extendedDescription.empty() ? item.description : item.extendedDescription;
    TapeLines lines = wrapped(item.code.empty() ? text : item.code + " " + text);
    lines.push_back(leftRight("  " + formatQuantity(item.quantityThousandths) + " x " + unitPriceText(item) + " (" +
                                  item.aliquota + ")",
                              formatMoney(item.grossCents)));
    // The discount is printed as a negative amount: 150 gives "-1.50".
    if (item.discountCents > 0) lines.push_back(leftRight("  Descuento", formatMoney(-item.discountCents)));
    return lines;
}

TapeLines closingLines(const DocumentTotals& totals) {
    TapeLines lines{kRule};
    for (const AliquotaTotal& group : totals.byAliquota) {
        lines.push_back(leftRight("Base (" + group.aliquota + ")", formatMoney(group.baseCents)));
        lines.push_back(leftRight("Impuesto " + formatPercent(group.rateHundredths), formatMoney(group.taxCents)));
    }
    lines.push_back(leftRight("SUBTOTAL", formatMoney(totals.subtotalCents)));
    // The sign of the adjustment chooses the discount or the surcharge line; zero prints neither.
    if (totals.adjustmentCents < 0) lines.push_back(leftRight("Descuento", formatMoney(totals.adjustmentCents)));
    if (totals.adjustmentCents > 0) lines.push_back(leftRight("Recargo", formatMoney(totals.adjustmentCents)));
    lines.push_back(leftRight("TOTAL", formatMoney(totals.totalCents)));
    return lines;
}

TapeLines paymentLines(const Payment& payment) {
    TapeLines lines = wrapped(payment.formName);
    // The amount is right-aligned on the last line of the wrapped form name.
    lines.back() = leftRight(lines.back(), formatMoney(payment.amountCents));
    return lines;
}

TapeLines footerLines(long long changeCents, std::string_view message) {
    TapeLines lines{leftRight("CAMBIO", formatMoney(changeCents))};
    // The rule separates the message only when there is one; an empty message adds no lines.
    if (!message.empty()) lines.push_back(kRule);
    append(lines, wrapped(message));
    lines.push_back(kDoubleRule);
    return lines;
}

TapeLines cancellationLines(const FiscalDocument& document, const PrintoutStamp& stamp) {
    return {kRule, centered("*** " + documentTitle(document.kind(), document.number()) + " ANULADA ***"),
            centered(stamp.dateTime), kDoubleRule};
}

TapeLines copyHeaderLines(const PrintoutStamp& stamp) {
    TapeLines lines = stampLines(stamp);
    lines.push_back(centered("*** COPIA - SIN VALOR FISCAL ***"));
    return lines;
}

TapeLines reportLines(std::string_view title, const PrinterState& state, const PrintoutStamp& stamp) {
    TapeLines lines = stampLines(stamp);
    lines.push_back(centered(title));
    lines.push_back(kRule);
    lines.push_back(leftRight("Ultima factura", zeroPadded(state.lastInvoice, 8)));
    lines.push_back(leftRight("Ultima nota de credito", zeroPadded(state.lastCreditNote, 8)));
    append(lines, salesTotalsLines("Facturas", state.invoicesToday));
    append(lines, salesTotalsLines("Notas de credito", state.creditNotesToday));
    lines.push_back(leftRight("Documentos anulados", std::to_string(state.cancelledToday)));
    lines.push_back(leftRight("Gran total", formatMoney(state.grandTotalCents)));
    lines.push_back(kDoubleRule);
    return lines;
}

TapeLines paperCutLines() { return {"- - - - - - - - - - corte - - - - - - - - - - -"}; }

std::string tapeText(const TapeLines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

TapeLines tapeLinesOf(std::string_view text) {
    TapeLines lines;
    std::size_t start = 0;
    // Only text ended by a line feed becomes a line, matching tapeText, which ends every line with
    // one.
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.emplace_back(text.substr(start, end - start));
    return lines;
}

}  // namespace fiscal::bematech

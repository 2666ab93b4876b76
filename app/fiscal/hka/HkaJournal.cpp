/*
 * Builds the tape's text blocks, one function per printer event, each returning finished lines for
 * the caller to append. Rows are laid out on a 48-column width, amounts are signed fixed-point
 * decimals, and counters and document numbers are zero-padded to a set number of digits.
 */
#include "HkaJournal.h"

#include <cstdio>

namespace fiscal::hka::journal {
namespace {

constexpr std::size_t width = 48;

std::string rule(char c) { return std::string(width, c) + "\n"; }

// Splits the magnitude into whole and fractional parts so the sign is printed once: -1234 with two
// decimals becomes "-12.34" and 5 becomes "0.05".
std::string decimal(std::int64_t value, int decimals)
{
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    auto magnitude = value < 0 ? -value : value;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", value < 0 ? "-" : "", static_cast<long long>(magnitude / scale),
                  decimals, static_cast<long long>(magnitude % scale));
    return text;
}

std::string money(std::int64_t cents) { return decimal(cents, 2); }

// digits is a minimum width; a wider value prints in full.
std::string number(std::int64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(value));
    return text;
}

// Left text and right-aligned value on one line.
std::string row(const std::string& left, const std::string& right)
{
    // The gap fills the line to 48 columns: a 10-character label and a 6-character amount get 32
    // spaces; when the two together reach the width, the gap is one space and the line runs past
    // 48.
    auto gap = left.size() + right.size() < width ? width - left.size() - right.size() : 1;
    return left + std::string(gap, ' ') + right + "\n";
}

std::string kindTitle(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Invoice: return "FACTURA";
    case DocumentKind::CreditNote: return "NOTA DE CREDITO";
    case DocumentKind::DebitNote: return "NOTA DE DEBITO";
    }
    // Reached only for a value outside the three enumerators.
    return "DOCUMENTO";
}

std::string stampLines(const Stamp& stamp)
{
    return "FECHA " + showDateTime(stamp.time) + "\nREGISTRO " + stamp.serial + "\n";
}

std::string counterLines(const VirtualHkaState& s)
{
    // Six rows of the printer's running totals and counters, used by the X and Z report layout.
    return row("VENTAS", money(s.salesTotalCents))
           + row("FACTURAS " + number(s.invoiceCount, 5), "ULTIMA " + number(s.lastInvoice, 8))
           + row("NOTAS DE CREDITO " + number(s.creditNoteCount, 5), "ULTIMA " + number(s.lastCreditNote, 8))
           + row("NOTAS DE DEBITO " + number(s.debitNoteCount, 5), "ULTIMA " + number(s.lastDebitNote, 8))
           + row("NO FISCALES " + number(s.nonFiscalCount, 5), "ULTIMO " + number(s.lastNonFiscal, 8))
           + row("REPORTES Z " + number(s.zCounter, 4), "REPORTES X " + number(s.reportCounter, 4));
}

}  // namespace

std::string documentOpening(DocumentKind kind) { return rule('=') + kindTitle(kind) + "\n"; }

std::string headerLine(const HeaderLine& line)
{
    switch (line.tag) {
    case 'R': return "RUC/CI: " + line.text + "\n";
    case 'S': return "CLIENTE: " + line.text + "\n";
    case 'F': return "DOCUMENTO AFECTADO: " + line.text + "\n";
    default: return line.text + "\n";
    }
}

std::string footerLine(const HeaderLine& line) { return line.text + "\n"; }

std::string commentLine(const Comment& comment) { return comment.text + "\n"; }

std::string itemLines(const ItemLine& item, std::int64_t cents, int rate, int priceDecimals)
{
    // The code and a space are prefixed only when a code was sent.
    auto description = item.code.empty() ? item.description : item.code + " " + item.description;
    return description + "\n"
           + row("  " + decimal(item.quantity, 3) + " x " + decimal(item.price, priceDecimals) + " ("
                     + decimal(rate, 2) + "%)",
                 money(cents));
}

std::string discountLine(int hundredthsOfPercent, std::int64_t cents)
{
    // The discount is printed as a negative amount.
    return row("  DESCUENTO " + decimal(hundredthsOfPercent, 2) + "%", money(-cents));
}

std::string subtotalLines(const DocumentTotals& totals)
{
    return rule('-') + row("SUBTOTAL", money(totals.base)) + row("IMPUESTO", money(totals.tax))
           + row("TOTAL", money(totals.total()));
}

std::string paymentLine(int form, std::int64_t cents) { return row("PAGO FORMA " + number(form, 2), money(cents)); }

std::string closingLines(DocumentKind kind, std::int64_t number_, std::int64_t changeCents, const Stamp& stamp)
{
    // Change comes before the title line that carries the document's new eight-digit number.
    return row("CAMBIO", money(changeCents)) + kindTitle(kind) + " No. " + number(number_, 8) + "\n"
           + stampLines(stamp) + rule('=');
}

std::string cancellationLines(const Stamp& stamp)
{
    return "*** DOCUMENTO ANULADO ***\n" + stampLines(stamp) + rule('=');
}

std::string reportLines(const Report& report, const VirtualHkaState& counters, std::int64_t number_,
                        const Stamp& stamp)
{
    // X and Z reports carry a four-digit report number and the counter rows; any other report
    // prints its title, optional detail and an eight-digit non-fiscal document number.
    if (report.kind != ReportKind::Other)
        return rule('=') + report.title + " No. " + number(number_, 4) + "\n" + counterLines(counters)
               + stampLines(stamp) + rule('=');
    auto text = rule('=') + report.title + "\n";
    if (!report.detail.empty())
        text += report.detail + "\n";
    text += "DOCUMENTO NO FISCAL No. " + number(number_, 8) + "\n";
    return text + stampLines(stamp) + rule('=');
}

std::string reprintLines(const Reprint& reprint, std::int64_t nonFiscalNumber, const Stamp& stamp)
{
    // A copy is itself a non-fiscal document, so besides the copied range it prints the number
    // taken for it.
    return rule('=') + "COPIA DE " + kindTitle(reprint.kind) + " DEL " + number(reprint.first, 8) + " AL "
           + number(reprint.last, 8) + "\nDOCUMENTO NO FISCAL No. " + number(nonFiscalNumber, 8) + "\n"
           + stampLines(stamp) + rule('=');
}

std::string refusalLine(std::string_view command, const Refusal& refusal)
{
    // One tape line: error code in parentheses, reason, then the refused command as received.
    return "** RECHAZADO (" + std::to_string(refusal.error) + ") " + refusal.reason + ": " + std::string(command)
           + "\n";
}

}  // namespace fiscal::hka::journal

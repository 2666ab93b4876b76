/*
 * Formats the two status answers as fixed-width text: each field is either digits right-aligned in
 * zeros or text cut and padded with spaces, so fields sit at fixed offsets and each answer keeps
 * its length.
 */
#include "HkaStatusAnswers.h"

namespace fiscal::hka {
namespace {

// Zero-padded; a value wider than its field keeps its last digits, as a counter rolls over.
std::string digits(std::int64_t value, int width)
{
    std::string text(static_cast<std::size_t>(width), '0');
    // Fills from the right: 123456 in width 4 gives "3456", and zero or a value below it leaves
    // all zeros.
    for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return text;
}

std::string padded(const std::string& text, std::size_t width)
{
    // Longer text is cut to width; shorter text is padded with spaces on the right.
    auto result = text.substr(0, width);
    result.resize(width, ' ');
    return result;
}

}  // namespace

std::string statusAnswerS1(const VirtualHkaState& state, const PrinterIdentity& identity, const PrinterTime& now)
{
    // The fields add up to 128 characters; the year keeps only its last two digits.
    return "S1" + std::string("00") + digits(state.salesTotalCents, 17) + digits(state.lastInvoice, 8)
           + digits(state.invoiceCount, 5) + digits(state.lastCreditNote, 8) + digits(state.creditNoteCount, 5)
           + digits(state.lastDebitNote, 8) + digits(state.debitNoteCount, 5) + digits(state.lastNonFiscal, 8)
           + digits(state.nonFiscalCount, 5) + digits(state.zCounter, 4) + digits(state.reportCounter, 4)
           + padded(identity.ruc, 20) + padded(identity.dv, 2) + padded(identity.serial, 13) + digits(now.hour, 2)
           + digits(now.minute, 2) + digits(now.second, 2) + digits(now.day, 2) + digits(now.month, 2)
           + digits(now.year % 100, 2);
}

// Amounts are 14 digits wide; the reader takes the last 13 of each.
std::string statusAnswerS2(const VirtualHkaState& state, const TaxRates& rates)
{
    DocumentTotals totals;
    std::int64_t toPay = 0, payments = 0, condition = 0;
    if (state.document) {
        totals = totalsOf(*state.document, rates);
        toPay = stillToPay(*state.document, rates);
        payments = state.document->payments;
        // With no document open every field is zero; otherwise the condition digit is the phase, 1
        // to 3.
        condition = static_cast<int>(state.document->phase);
    }
    return "S2" + digits(totals.base, 14) + digits(totals.tax, 14) + digits(0, 14) + digits(0, 6) + digits(toPay, 14)
           + digits(payments, 4) + digits(condition, 1);
}

}  // namespace fiscal::hka

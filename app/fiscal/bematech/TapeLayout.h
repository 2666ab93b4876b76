#pragma once

// What the virtual printer prints, as UTF-8 lines of the paper tape (48 columns).

#include "FiscalDocument.h"
#include "PrinterState.h"

#include <string>
#include <string_view>
#include <vector>

namespace fiscal::bematech {

inline constexpr std::size_t kTapeWidth = 48;

using TapeLines = std::vector<std::string>;

// Fields every printout carries in its heading.
struct PrintoutStamp {
    std::string serial;
    std::string dateTime;  // "DD/MM/YYYY HH:MM:SS"
};

std::string documentTitle(DocumentKind kind, int number);

TapeLines documentHeaderLines(const FiscalDocument& document, const PrintoutStamp& stamp);
TapeLines itemLines(const SaleItem& item);
TapeLines closingLines(const DocumentTotals& totals);
TapeLines paymentLines(const Payment& payment);
TapeLines footerLines(long long changeCents, std::string_view message);
TapeLines cancellationLines(const FiscalDocument& document, const PrintoutStamp& stamp);
TapeLines copyHeaderLines(const PrintoutStamp& stamp);
TapeLines reportLines(std::string_view title, const PrinterState& state, const PrintoutStamp& stamp);
TapeLines paperCutLines();

// Lines as the journal and "last-document.txt" keep them, each ended by a line feed, and back
// (text after the last line feed is not a whole line and is left out).
std::string tapeText(const TapeLines& lines);
TapeLines tapeLinesOf(std::string_view text);

}  // namespace fiscal::bematech

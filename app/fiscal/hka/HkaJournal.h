#pragma once

#include "HkaCommand.h"
#include "HkaDocument.h"
#include "PrinterTime.h"
#include "VirtualHkaState.h"

#include <string>
#include <string_view>

// The lines the virtual printer "prints" on its paper tape. Text stays in Windows-1252
// here, one byte a column; the journal file converts it to UTF-8.
namespace fiscal::hka::journal {

struct Stamp {
    PrinterTime time;
    std::string serial;
};

std::string documentOpening(DocumentKind kind);
std::string headerLine(const HeaderLine& line);
std::string footerLine(const HeaderLine& line);
std::string commentLine(const Comment& comment);
std::string itemLines(const ItemLine& item, std::int64_t cents, int rate, int priceDecimals);
std::string discountLine(int hundredthsOfPercent, std::int64_t cents);
std::string subtotalLines(const DocumentTotals& totals);
std::string paymentLine(int form, std::int64_t cents);
std::string closingLines(DocumentKind kind, std::int64_t number, std::int64_t changeCents, const Stamp& stamp);
std::string cancellationLines(const Stamp& stamp);
// counters: the printer's counters as the report shows them (for a Z, before they are reset).
std::string reportLines(const Report& report, const VirtualHkaState& counters, std::int64_t number,
                        const Stamp& stamp);
std::string reprintLines(const Reprint& reprint, std::int64_t nonFiscalNumber, const Stamp& stamp);
std::string refusalLine(std::string_view command, const Refusal& refusal);

}  // namespace fiscal::hka::journal

#pragma once
// Small pieces shared by the Bematech routines: result checks, argument forms, printer reads.
#include "BematechLibrary.h"
#include "Decimal.h"

#include <QString>
#include <string>

namespace bematech_calls {

// Throws AppError with the result's text unless it is 1.
void check(int code);

// Text arguments travel as Windows-1252 bytes.
std::string ansi(const QString& text);

// value x 10^decimals rounded half away from zero, in `width` digits with leading zeros.
std::string fixedWidth(const Decimal& value, int decimals, int width);

// The tax code of a line's ARANCEL; throws AppError for one the printer has none for.
std::string aliquota(int arancel);

void verifyStatus(fiscal::BematechLibrary& library);
// The registration number without spaces.
QString readSerial(fiscal::BematechLibrary& library);
// The last number of `kind` (1 invoice, 2 credit note) as the call answered it, and its result code.
struct Counter {
    int code = 0;
    int lastNumber = 0;
};
Counter readCounter(fiscal::BematechLibrary& library, int kind);

}  // namespace bematech_calls

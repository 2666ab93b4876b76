#pragma once
// Small pieces shared by the Bematech routines: result checks, argument forms, printer reads.
#include "BematechLibrary.h"
#include "Decimal.h"

#include <QDate>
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

// The printer's answers read out of their buffers. A date is DDMMYY; a counter is decimal.
// Both throw AppError when the buffer holds something else: a document must never be
// numbered or dated from an answer that was not understood.
QDate printerDateOf(const std::string& ddmmyy);
QString serialOf(const std::string& buffer);
int counterOf(const std::string& buffer);

void verifyStatus(fiscal::BematechLibrary& library);
// The registration number without spaces.
QString readSerial(fiscal::BematechLibrary& library);
// The last number of `kind` (1 invoice, 2 credit note) as the call answered it (0 when the call
// failed), and its result code.
struct Counter {
    int code = 0;
    int lastNumber = 0;
};
Counter readCounter(fiscal::BematechLibrary& library, int kind);

}  // namespace bematech_calls

#pragma once
// The two text formats of kind 1: the pipe-separated files dropped into the folder and
// the comma-separated files the operator imports. One document per file, one line per
// document line, 17 fields; the header and the amounts paid come from the first line.
#include "ImportedDocument.h"

#include <QByteArray>

enum class DelimitedFormat {
    // "|" between fields; commas removed and blanks trimmed in every field; numbers
    // with decimals; the tax field is a rate; one payment of the whole total.
    Pipe,
    // "," between fields, taken as they are; quantity and tax code whole numbers; the
    // amounts paid are spread over cash, card, cheque and credit.
    Comma,
};

// Reads the whole file first: a file with any bad field gives an AppError naming the
// file, line and field, and nothing of it is used. Prices keep `priceDecimals`.
ImportedDocument readDelimitedDocument(const QByteArray& bytes, const QString& fileName, DelimitedFormat format,
                                       int priceDecimals);

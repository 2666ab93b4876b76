#pragma once
// The spreadsheets of kind 5: one workbook per document, read from the sheet named after
// the file; the sheet's first row names the columns, each further row is a line.
#include "ImportedDocument.h"

#include <QStringList>

// The file name up to its first ".": F123.xls and F123.copia.xls both read sheet F123.
QString sheetNameFor(const QString& fileName);

// The document of a sheet's rows (the column-name row included). Columns are used by
// position; a bad cell gives an AppError naming the row and column as the sheet shows
// them. Rows with no cell filled are passed over. Prices keep `priceDecimals`.
ImportedDocument spreadsheetDocument(const QVector<QStringList>& sheetRows, const QString& sheetName,
                                     int priceDecimals);

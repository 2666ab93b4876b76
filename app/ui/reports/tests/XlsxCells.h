#pragma once
// Reads back what a spreadsheet workbook (.xlsx) holds, by unpacking it: per sheet, each
// cell with its kind, its value and its number format, one line per cell.
#include <QString>

// "[Sheet name]" lines, then "A1 s Fecha", "C2 n 26.75 #,##0.00"; empty with `error` set
// when the file cannot be read.
QString xlsxCellDump(const QString& path, QString* error);

#pragma once
// Workbooks in the Excel 97 format, read through FreeXL.
#include <QString>
#include <QStringList>
#include <QVector>

// The rows of the sheet named `sheetName` (capitals not minded), each cell as the text
// a spreadsheet shows: whole numbers without decimals, other numbers in plain decimals,
// empty cells empty. An AppError says why a workbook cannot be read: too large, damaged,
// not a workbook, or without that sheet.
QVector<QStringList> readSheet(const QString& path, const QString& sheetName);

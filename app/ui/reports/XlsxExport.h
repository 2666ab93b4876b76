#pragma once
// A report as a spreadsheet workbook (.xlsx): one sheet per grid, numbers and dates as
// values with the grid's display formats, group headings as outline levels, the footer
// sums at the end.
#include "GridExport.h"

#include <QList>

// Writes the workbook to `path` (see writeExportFile). Throws AppError.
void exportXlsx(const QString& path, const QList<const GridExportSource*>& grids);

// A sheet name the spreadsheet programs accept: at most 31 characters, none of []:*?/\,
// not used by an earlier sheet of the same workbook.
QString sheetName(const QString& title, const QStringList& taken);

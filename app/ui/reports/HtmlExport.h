#pragma once
// A report as one self-contained web page: a heading, then each grid as a table with its
// group headings and footer, the cells as the grid shows them.
#include "GridExport.h"

#include <QList>
#include <QTextStream>

void writeHtml(QTextStream& out, const QString& pageTitle, const QList<const GridExportSource*>& grids);
// Writes the page to `path` (see writeExportFile). Throws AppError.
void exportHtml(const QString& path, const QString& pageTitle, const QList<const GridExportSource*>& grids);

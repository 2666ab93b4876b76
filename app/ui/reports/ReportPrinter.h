#pragma once
// A grid printed as a report: on every page a header block on the right (company, date,
// time, user, computer), the column headings, the rows, and a footer (server and user on
// the left, "Page n of m" in the centre, "Tarnel" on the right); the title on the first
// page and the footer sums after the last row.
#include "GridExport.h"

#include <QDateTime>
#include <QPageLayout>

class QPagedPaintDevice;

struct PrintHeader {
    QString title;  // "Reporte de " + the window's caption
    QString empresa;
    QString usuario;
    QString computadora;
    QString server;
    QDateTime when;
};

// Letter paper, 12.7 mm margins, 22 mm at the top; landscape when the grid's columns are
// wider on screen than a portrait page.
QPageLayout reportPageLayout(const GridExportSource* grid = nullptr);

// Paints every page on `device` and returns the number of pages.
int printReport(QPagedPaintDevice& device, const GridExportSource& grid, const PrintHeader& header);
// The pages the report takes on `device`, without painting.
int reportPageCount(QPagedPaintDevice& device, const GridExportSource& grid);

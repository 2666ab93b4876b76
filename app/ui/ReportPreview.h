#pragma once
// The print preview of a report grid: its pages as they print, a printer choice, and
// saving the pages as a PDF file.
#include "ReportPrinter.h"

class QWidget;

class ReportPreview {
public:
    ReportPreview(const GridExportSource& grid, PrintHeader header) : grid_(grid), header_(std::move(header)) {}

    // Writes the pages to a PDF file. Throws AppError.
    void savePdf(const QString& path) const;
    // Shows the preview maximized until it is closed; `pdfName` is offered when saving.
    void exec(QWidget* parent, const QString& pdfName) const;

private:
    const GridExportSource& grid_;
    PrintHeader header_;
};

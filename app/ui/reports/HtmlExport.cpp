/*
 * Writes grids as one HTML page with an embedded stylesheet: each grid becomes a heading and a
 * table whose head, body and foot come from its GridExportSource calls, every text escaped. Group
 * headings span all columns and are indented by level; number cells get the right-aligned class.
 * exportHtml sends the page through writeExportFile into a UTF-8 file.
 */
#include "HtmlExport.h"

#include "Errors.h"
#include "ExportFile.h"

#include <QFile>

namespace {
const char* const kStyle =
    "body{font-family:Tahoma,Verdana,sans-serif;font-size:10pt;color:#222}"
    "h1{font-size:14pt}h2{font-size:11pt;margin-top:1.5em}"
    "table{border-collapse:collapse}th,td{border:1px solid #b8c0cc;padding:2px 6px;white-space:nowrap}"
    "th{background:#dfe6f0;text-align:left}td.n{text-align:right}"
    "tr.g td{background:#eef2f7;font-weight:bold}tfoot td{background:#f3f3f3;font-weight:bold}";

QString cell(const ExportValue& v)
{
    const QString cls = v.type == ReportColumnType::Number ? " class=\"n\"" : "";
    // Escaped so characters such as < or & in a cell show as text instead of markup.
    return QString("<td%1>%2</td>").arg(cls, v.text.toHtmlEscaped());
}

void writeGrid(QTextStream& out, const GridExportSource& grid)
{
    const QVector<ExportColumn> columns = grid.columns();
    out << "<h2>" << grid.title().toHtmlEscaped() << "</h2>\n<table>\n<thead><tr>";
    for (const ExportColumn& c : columns)
        out << "<th>" << c.caption.toHtmlEscaped() << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    for (int r = 0; r < grid.rowCount(); ++r) {
        const int level = grid.groupLevel(r);
        if (level >= 0) {
            // The indent grows with the level: level 0 is 0.5em, level 2 is 3.5em.
            out << QString("<tr class=\"g\"><td colspan=\"%1\" style=\"padding-left:%2em\">")
                       .arg(columns.size())
                       .arg(0.5 + 1.5 * level)
                << grid.groupText(r).toHtmlEscaped() << "</td></tr>\n";
            continue;
        }
        out << "<tr>";
        for (int c = 0; c < columns.size(); ++c)
            out << cell(grid.value(r, c));
        out << "</tr>\n";
    }
    out << "</tbody>\n";
    if (grid.hasFooter()) {
        out << "<tfoot><tr>";
        for (int c = 0; c < columns.size(); ++c)
            out << cell(grid.footer(c).value_or(ExportValue{}));
        out << "</tr></tfoot>\n";
    }
    out << "</table>\n";
}
}

void writeHtml(QTextStream& out, const QString& pageTitle, const QList<const GridExportSource*>& grids)
{
    const QString title = pageTitle.toHtmlEscaped();
    out << "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << title
        << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n<h1>" << title << "</h1>\n";
    for (const GridExportSource* grid : grids)
        writeGrid(out, *grid);
    out << "</body>\n</html>\n";
}

void exportHtml(const QString& path, const QString& pageTitle, const QList<const GridExportSource*>& grids)
{
    writeExportFile(path, [&](const QString& privatePath) {
        QFile file(privatePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw AppError(file.errorString());
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        writeHtml(out, pageTitle, grids);
        out.flush();
        // The stream is flushed and checked before returning, so a failed write throws before the
        // rename replaces the target.
        if (out.status() != QTextStream::Ok || !file.flush())
            throw AppError(file.errorString());
    });
}

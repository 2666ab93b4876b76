/*
 * Lays out and paints a grid on a paged device: PageGeometry measures the fonts, places the
 * columns and splits the rows into pages once, in its constructor, and paintPage draws one page
 * from those numbers. Every page has the right-aligned header block, the column captions and a
 * footer band; only the first has the title, only the last the sums. reportPageLayout picks Letter
 * portrait, or landscape when the screen widths don't fit. reportPageCount and printReport build
 * the same geometry, so the count matches what is printed.
 */
#include "ReportPrinter.h"

#include <QFontMetrics>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {
// The grid's text at full size, and the smallest it shrinks to with a grid wider than the paper.
constexpr qreal kGridPoints = 8, kSmallestGridPoints = 5;

QFont font(qreal points, bool bold = false, bool underline = false)
{
    QFont f("Tahoma");
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// Where everything goes on a page, in device pixels.
class PageGeometry {
public:
    PageGeometry(QPagedPaintDevice& device, const GridExportSource& grid)
        : device_(device),
          area_(QPoint(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size()),
          headerFont_(font(8)),
          titleFont_(font(11, true, true)),
          footerFont_(font(8, true)),
          columns_(grid.columns())
    {
        // The grid's text shrinks with its columns: what the screen shows whole, the paper
        // shows whole (a document number cut to "VIRTUAL000001 000..." says nothing).
        const qreal points = std::max(kSmallestGridPoints, kGridPoints * placeColumns(grid));
        bodyFont_ = font(points);
        boldFont_ = font(points, true);
        // A line is a quarter taller than the text: a 40-pixel font gives 50-pixel rows.
        line_ = QFontMetrics(bodyFont_, &device).height() * 5 / 4;
        // Room for the five lines paintHeader draws, plus half a row.
        headerBlock_ = QFontMetrics(headerFont_, &device).height() * 5 + line_ / 2;
        title_ = QFontMetrics(titleFont_, &device).height() + line_;
        footer_ = QFontMetrics(footerFont_, &device).height() + line_ / 2;
        // Last, because pagination needs the heights just measured.
        paginate(grid.rowCount(), grid.hasFooter());
    }

    int pages() const { return static_cast<int>(starts_.size()); }
    int firstRow(int page) const { return starts_[page]; }
    int endRow(int page, int rowCount) const { return page + 1 < pages() ? starts_[page + 1] : rowCount; }

    void paintPage(QPainter& p, const GridExportSource& grid, const PrintHeader& header, int page) const;

private:
    int rowsFitting(bool firstPage) const
    {
        const int top = headerBlock_ + (firstPage ? title_ : 0) + line_;
        // At least one row per page, so paginate always advances even on a tiny page.
        return std::max(1, (area_.height() - top - footer_) / line_);
    }
    // Places the columns and returns how much their screen widths were shrunk (1: not at all).
    double placeColumns(const GridExportSource& grid);
    // A column's width on paper before shrinking: its screen width, or wider to hold its sum.
    double paperWidth(const GridExportSource& grid, int column) const;
    void paginate(int rows, bool sums);
    int paintHeader(QPainter& p, const PrintHeader& header, int page) const;
    void paintRow(QPainter& p, int y, const GridExportSource& grid, int row) const;
    void paintCells(QPainter& p, int y, const QVector<QString>& texts, const QFont& f) const;
    void paintNumber(QPainter& p, const QRect& cell, const QString& text, const QFont& f) const;
    void paintFooter(QPainter& p, const PrintHeader& header, int page) const;

    QPagedPaintDevice& device_;
    QRect area_;
    QFont headerFont_, titleFont_, footerFont_, bodyFont_, boldFont_;
    QVector<ExportColumn> columns_;
    QVector<int> x_, width_;
    int line_ = 0, headerBlock_ = 0, title_ = 0, footer_ = 0;
    std::vector<int> starts_;
};

double PageGeometry::paperWidth(const GridExportSource& grid, int column) const
{
    const ExportColumn& c = columns_[column];
    // Width 0 means 90; anything under 40 becomes 40. Screen pixels are at 96 dpi: 120 at 600 dpi
    // becomes 750.
    const double screen = std::max(40, c.width > 0 ? c.width : 90) * device_.logicalDpiX() / 96.0;
    const std::optional<ExportValue> sum = grid.footer(column);
    if (!sum)
        return screen;
    const QFontMetrics metrics(font(kGridPoints, true), &device_);
    // The sum is measured in the full-size bold type, with room for the padding paintCells takes
    // off.
    return std::max<double>(screen, metrics.horizontalAdvance(sum->text) + metrics.height() / 2 + 2);
}

double PageGeometry::placeColumns(const GridExportSource& grid)
{
    // Screen widths, shrunk together when the grid is wider than the paper.
    QVector<double> widths;
    double total = 0;
    for (int c = 0; c < columns_.size(); ++c) {
        widths << paperWidth(grid, c);
        total += widths.last();
    }
    // Columns totalling 3000 pixels on a 2000-pixel page shrink to two thirds each.
    const double scale = total > area_.width() ? area_.width() / total : 1.0;
    double x = 0;
    for (double w : widths) {
        // Positions are truncated from the running total, so rounding does not add up across
        // columns.
        x_ << static_cast<int>(x);
        width_ << static_cast<int>(w * scale);
        x += w * scale;
    }
    return scale;
}

void PageGeometry::paginate(int rows, bool sums)
{
    int next = 0;
    // do-while so an empty grid still gets one page.
    do {
        starts_.push_back(next);
        // starts_ holding one entry means this is the first page, which loses room to the title.
        next += rowsFitting(starts_.size() == 1);
    } while (next < rows);
    // The sums follow the last row; a full last page sends them to a page of their own.
    if (sums && rows - starts_.back() >= rowsFitting(starts_.size() == 1))
        starts_.push_back(rows);
}

int PageGeometry::paintHeader(QPainter& p, const PrintHeader& header, int page) const
{
    p.setFont(headerFont_);
    const QStringList lines = {"Empresa : " + header.empresa, "Fecha : " + header.when.toString("yyyy/MM/dd"),
                               "Hora : " + header.when.toString("HH:mm"), "Usuario : " + header.usuario,
                               "Computadora : " + header.computadora};
    const int h = QFontMetrics(headerFont_, &device_).height();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(0, i * h, area_.width(), h), Qt::AlignRight | Qt::AlignVCenter, lines[i]);
    int y = headerBlock_;
    if (page == 0) {
        p.setFont(titleFont_);
        p.drawText(QRect(0, y, area_.width(), title_), Qt::AlignHCenter | Qt::AlignTop, header.title);
        y += title_;
    }
    return y;
}

void PageGeometry::paintCells(QPainter& p, int y, const QVector<QString>& texts, const QFont& f) const
{
    p.setFont(f);
    const QFontMetrics metrics(f, &device_);
    // A fifth of a row is kept clear on each side of every cell.
    const int pad = line_ / 5;
    for (int c = 0; c < columns_.size(); ++c) {
        const QRect cell(x_[c] + pad, y, width_[c] - 2 * pad, line_);
        if (columns_[c].type == ReportColumnType::Number)
            paintNumber(p, cell, texts[c], f);
        else
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(texts[c], Qt::ElideRight, cell.width()));
    }
}

void PageGeometry::paintNumber(QPainter& p, const QRect& cell, const QString& text, const QFont& f) const
{
    // A number cut to some of its digits reads as another number: one wider than its
    // cell is printed whole in a smaller type.
    const int wide = QFontMetrics(f, &device_).horizontalAdvance(text);
    if (wide <= cell.width()) {
        p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
        return;
    }
    QFont smaller = f;
    // A 125-pixel number in a 100-pixel cell is printed at 0.76 of the size: the exact ratio less
    // a further 5%.
    smaller.setPointSizeF(f.pointSizeF() * cell.width() / wide * 0.95);
    p.setFont(smaller);
    p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    // Restored so the next cells are drawn in the row's own type.
    p.setFont(f);
}

void PageGeometry::paintRow(QPainter& p, int y, const GridExportSource& grid, int row) const
{
    const int level = grid.groupLevel(row);
    if (level >= 0) {
        p.setFont(boldFont_);
        // Each level indents the heading by one row height.
        const int indent = level * line_;
        p.fillRect(QRect(indent, y, area_.width() - indent, line_), QColor(0xEE, 0xF2, 0xF7));
        p.drawText(QRect(indent + line_ / 5, y, area_.width() - indent, line_), Qt::AlignLeft | Qt::AlignVCenter,
                   grid.groupText(row));
        return;
    }
    QVector<QString> texts;
    for (int c = 0; c < columns_.size(); ++c)
        texts << grid.value(row, c).text;
    paintCells(p, y, texts, bodyFont_);
}

void PageGeometry::paintFooter(QPainter& p, const PrintHeader& header, int page) const
{
    p.setFont(footerFont_);
    // The band leaves half a row clear above it.
    const QRect band(0, area_.height() - footer_ + line_ / 2, area_.width(), footer_ - line_ / 2);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
               QString("SERVER: \"%1\"; USER: \"%2\"").arg(header.server, header.usuario));
    // The three texts share one band and differ only in alignment.
    p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, QString("Page %1 of %2").arg(page + 1).arg(pages()));
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, "Tarnel");
}

void PageGeometry::paintPage(QPainter& p, const GridExportSource& grid, const PrintHeader& header, int page) const
{
    int y = paintHeader(p, header, page);
    QVector<QString> captions;
    for (const ExportColumn& c : columns_)
        captions << c.caption;
    p.fillRect(QRect(0, y, area_.width(), line_), QColor(0xDF, 0xE6, 0xF0));
    paintCells(p, y, captions, boldFont_);
    y += line_;
    const int end = endRow(page, grid.rowCount());
    for (int r = firstRow(page); r < end; ++r, y += line_)
        paintRow(p, y, grid, r);
    // Sums only after the last page's rows; paginate left room for that line.
    if (page + 1 == pages() && grid.hasFooter()) {
        p.drawLine(0, y, area_.width(), y);
        QVector<QString> sums;
        for (int c = 0; c < columns_.size(); ++c)
            sums << grid.footer(c).value_or(ExportValue{}).text;
        paintCells(p, y, sums, boldFont_);
    }
    paintFooter(p, header, page);
}
}

QPageLayout reportPageLayout(const GridExportSource* grid)
{
    QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(12.7, 22, 12.7, 12.7),
                       QPageLayout::Millimeter);
    if (!grid)
        return layout;
    int screenWidth = 0;
    // The same default and minimum widths as paperWidth, compared at 96 dpi with the paper's
    // width; footer sums are not counted.
    for (const ExportColumn& c : grid->columns())
        screenWidth += std::max(40, c.width > 0 ? c.width : 90);
    if (screenWidth > layout.paintRectPixels(96).width())
        layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

int reportPageCount(QPagedPaintDevice& device, const GridExportSource& grid)
{
    return PageGeometry(device, grid).pages();
}

int printReport(QPagedPaintDevice& device, const GridExportSource& grid, const PrintHeader& header)
{
    const PageGeometry geometry(device, grid);
    QPainter painter(&device);
    for (int page = 0; page < geometry.pages(); ++page) {
        // The device starts on its first page, so a new page is asked for only between pages.
        if (page > 0)
            device.newPage();
        geometry.paintPage(painter, grid, header, page);
    }
    return geometry.pages();
}

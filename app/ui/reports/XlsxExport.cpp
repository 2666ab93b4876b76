/*
 * Turns each report grid into one worksheet of an .xlsx workbook through libxlsxwriter. exportXlsx
 * hands writeExportFile a callback that opens a Workbook on the private path, gives every grid a
 * unique sheet name with sheetName, fills the sheet with addSheet and then closes the book. The
 * callback returns normally only if every sheet and the close succeed. addSheet writes a bold,
 * shaded heading row, then one row per grid row with group headings as bold text and outline
 * levels, and finally the footer sums in bold on the last row. Number formats are created once per
 * format string and bold flag, and later cells reuse them.
 */
#include "XlsxExport.h"

#include "Errors.h"
#include "ExportFile.h"

#include <QFile>
#include <QHash>
#include <xlsxwriter.h>

namespace {
// addSheet checks this against heading, data and footer rows together, before it adds the sheet.
constexpr int kMaxRows = 1048576;  // a worksheet's last row
// left() cuts by QChar units, so this counts UTF-16 units, not UTF-8 bytes.
constexpr int kMaxText = 32767;    // a cell's longest text

// The grid's display format as a spreadsheet number format.
QString sheetFormat(const ExportColumn& c)
{
    // Lowercases every M. For example, dd/MM/yyyy becomes dd/mm/yyyy and d/M/yy becomes d/m/yy;
    // other letters are kept.
    if (c.type == ReportColumnType::Date)
        return QString(c.format).replace("MM", "mm").replace("M", "m");
    // Number and text columns keep the grid's format string unchanged.
    return c.format;
}

// Holds one libxlsxwriter workbook from construction until close() or destruction, along with the
// formats made on it. Format pointers belong to the book and are only kept here for reuse.
class Workbook {
public:
    explicit Workbook(const QString& path)
    {
        // In constant-memory mode, rows must be written in ascending order. addSheet keeps that
        // order: heading, then grid rows, then footer.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
        options.use_zip64 = LXW_TRUE;
        // encodeName gives the path in the file system's local 8-bit encoding. A null book means
        // the file could not be created.
        book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!book_)
            throw AppError("no se pudo crear el libro");
        // bold_ serves bold text cells and group headings. heading_ adds a fill and a thin border
        // for the heading row.
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        heading_ = workbook_add_format(book_);
        format_set_bold(heading_);
        format_set_bg_color(heading_, 0xDFE6F0);
        format_set_border(heading_, LXW_BORDER_THIN);
    }
    ~Workbook()
    {
        // close() clears book_, so only a book that was not closed is closed here. Its error
        // result is not checked, since nothing is thrown from here.
        if (book_)
            workbook_close(book_);  // a failed export leaves nothing half-open
    }

    void addSheet(const GridExportSource& grid, const QString& name);

    void close()
    {
        // book_ is cleared before the error check, so the destructor does not close the book again
        // when this throws.
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        if (error != LXW_NO_ERROR)
            throw AppError(QString::fromUtf8(lxw_strerror(error)));
    }

private:
    // Key example: "#,##0.00|b" for bold and "#,##0.00" for plain. Each pair is added to the
    // workbook only once and then served from formats_.
    lxw_format* format(const QString& numberFormat, bool bold)
    {
        const QString key = numberFormat + (bold ? "|b" : "");
        if (lxw_format* f = formats_.value(key))
            return f;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        formats_.insert(key, f);
        return f;
    }
    void write(lxw_worksheet* sheet, int row, int column, const ExportValue& v, const ExportColumn& c, bool bold);
    static void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw AppError(QString::fromUtf8(lxw_strerror(error)));
    }

    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* heading_ = nullptr;
    QHash<QString, lxw_format*> formats_;
};

// Null values leave the cell empty. Numbers and dates get the column's converted format; text gets
// only the bold format or none.
void Workbook::write(lxw_worksheet* sheet, int row, int column, const ExportValue& v, const ExportColumn& c, bool bold)
{
    if (v.null)
        return;
    switch (v.type) {
    case ReportColumnType::Number:
        check(worksheet_write_number(sheet, row, column, v.number, format(sheetFormat(c), bold)));
        return;
    case ReportColumnType::Date: {
        // Only the day is written; the time fields stay at midnight.
        lxw_datetime when{v.date.year(), v.date.month(), v.date.day(), 0, 0, 0};
        check(worksheet_write_datetime(sheet, row, column, &when, format(sheetFormat(c), bold)));
        return;
    }
    case ReportColumnType::Text:
        check(worksheet_write_string(sheet, row, column, v.text.left(kMaxText).toUtf8().constData(),
                                     bold ? bold_ : nullptr));
        return;
    }
}

void Workbook::addSheet(const GridExportSource& grid, const QString& name)
{
    const QVector<ExportColumn> columns = grid.columns();
    // Example: 100 grid rows with a footer give 102 rows, and the footer goes to index 101, which
    // is rows - 1.
    const int rows = 1 + grid.rowCount() + (grid.hasFooter() ? 1 : 0);
    if (rows > kMaxRows)
        throw AppError(QString("\"%1\" tiene %2 filas; una hoja admite %3. Use filtros o un rango menor.")
                           .arg(grid.title())
                           .arg(rows)
                           .arg(kMaxRows));
    // A null sheet means the name was refused. exportXlsx passes names built by sheetName.
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.toUtf8().constData());
    if (!sheet)
        throw AppError(QString("nombre de hoja no valido: %1").arg(name));
    for (int c = 0; c < columns.size(); ++c)
        check(worksheet_set_column(sheet, c, c, std::max(8.0, columns[c].width / 7.0), nullptr));
    // Keeps the heading row in view while scrolling.
    worksheet_freeze_panes(sheet, 1, 0);
    for (int c = 0; c < columns.size(); ++c)
        check(worksheet_write_string(sheet, 0, c, columns[c].caption.toUtf8().constData(), heading_));
    // Outline levels are capped at 7, the most the format allows.
    const int depth = std::min(grid.groupDepth(), 7);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const int level = grid.groupLevel(r);
        // Data rows report a negative level and go to depth; headings keep their own level, both
        // capped at 7. With depth 2, a level-1 heading gets 1 and a data row gets 2.
        lxw_row_col_options outline{0, static_cast<uint8_t>(level < 0 ? depth : std::min(level, 7)), 0};
        // A grid without grouping gets no row options, so it has no outline.
        if (depth > 0)
            check(worksheet_set_row_opt(sheet, r + 1, LXW_DEF_ROW_HEIGHT, nullptr, &outline));
        // A heading row writes only its text, in bold, in column 0; its other columns stay empty.
        if (level >= 0) {
            check(worksheet_write_string(sheet, r + 1, 0, grid.groupText(r).left(kMaxText).toUtf8().constData(), bold_));
            continue;
        }
        for (int c = 0; c < columns.size(); ++c)
            write(sheet, r + 1, c, grid.value(r, c), columns[c], false);
    }
    if (grid.hasFooter())
        for (int c = 0; c < columns.size(); ++c)
            if (const std::optional<ExportValue> sum = grid.footer(c))
                write(sheet, rows - 1, c, *sum, columns[c], true);
}
}

// Every forbidden character becomes a space, then the text is trimmed and cut to 31 characters; an
// empty result becomes Hoja. While the name is taken, " (n)" is appended from 2 upward and the
// base is shortened to fit. For example, a 31-character base with " (2)" keeps 27 characters.
QString sheetName(const QString& title, const QStringList& taken)
{
    QString base = title;
    for (QChar bad : QString("[]:*?/\\"))
        base.replace(bad, ' ');
    base = base.trimmed().left(31);
    if (base.isEmpty())
        base = "Hoja";
    QString name = base;
    // The comparison ignores case, so Ventas against ventas gives Ventas (2).
    for (int n = 2; taken.contains(name, Qt::CaseInsensitive); ++n) {
        const QString suffix = QString(" (%1)").arg(n);
        name = base.left(31 - suffix.size()) + suffix;
    }
    return name;
}

void exportXlsx(const QString& path, const QList<const GridExportSource*>& grids)
{
    // names gathers each chosen sheet name so later grids avoid it. An AppError thrown before
    // close() leaves the book to the Workbook destructor.
    writeExportFile(path, [&](const QString& privatePath) {
        Workbook book(privatePath);
        QStringList names;
        for (const GridExportSource* grid : grids) {
            names << sheetName(grid->title(), names);
            book.addSheet(*grid, names.last());
        }
        book.close();
    });
}

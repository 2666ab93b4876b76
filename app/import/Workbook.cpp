/*
 * Reads one worksheet of an Excel 97 workbook into rows of display text through FreeXL. readSheet
 * refuses an oversized file and opens it with FreexlHandle, which closes the library handle on
 * every exit, thrown AppErrors included. selectSheet then makes the named sheet active, and
 * readSheet refuses a sheet over kMaxRows before converting every cell with cellText. Every
 * failure surfaces as an AppError whose Spanish message names the file or the sheet.
 */
#include "Workbook.h"

#include "DocumentText.h"
#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace {
// A sheet with more rows than this is not one document.
constexpr unsigned kMaxRows = 5000;

class FreexlHandle {
public:
    // handle_ is declared before result_, so its nullptr initializer runs first and freexl_open
    // then fills it; swapping the two declarations would overwrite the opened handle with nullptr.
    explicit FreexlHandle(const QString& path) : result_(freexl_open(QFile::encodeName(path).constData(), &handle_)) {}
    ~FreexlHandle() { freexl_close(handle_); }
    // Copies are deleted so that only one object ever calls freexl_close on a handle.
    FreexlHandle(const FreexlHandle&) = delete;
    FreexlHandle& operator=(const FreexlHandle&) = delete;

    int openResult() const { return result_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
    int result_;
};

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_NULL:
        return {};
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        // The binary value shown as a spreadsheet shows it: -99.989999999999995 is -99.99.
        QString text = QString::number(cell.value.double_value, 'f', 6);
        // Fixed notation with six decimals, then trailing zeros and a bare point are cut: 5.0
        // gives "5.000000" and ends as "5", while 0.25 ends as "0.25".
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
        return text;
    }
    // Every other cell type is read from text_value as UTF-8.
    default:
        return QString::fromUtf8(cell.value.text_value);
    }
}

void selectSheet(const void* handle, const QString& sheetName, const QString& fileName)
{
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    QStringList names;
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK || !name)
            continue;
        names << QString::fromUtf8(name);
        // The first name that matches without regard to case is made active. The names read so far
        // are kept only for the error message, which then lists every sheet whose name could be
        // read.
        if (names.last().compare(sheetName, Qt::CaseInsensitive) == 0) {
            freexl_select_active_worksheet(handle, i);
            return;
        }
    }
    throw AppError(QString("el libro %1 no tiene la hoja %2 (tiene: %3).")
                       .arg(fileName, sheetName, names.isEmpty() ? QString("ninguna") : names.join(", ")));
}
}

QVector<QStringList> readSheet(const QString& path, const QString& sheetName)
{
    const QString fileName = QFileInfo(path).fileName();
    if (QFileInfo(path).size() > kMaxDocumentFileBytes)
        throw AppError(QString("el libro %1 tiene %2 bytes; un documento no puede pasar de %3 bytes.")
                           .arg(fileName, QString::number(QFileInfo(path).size()),
                                QString::number(kMaxDocumentFileBytes)));
    FreexlHandle workbook(path);
    if (workbook.openResult() != FREEXL_OK)
        throw AppError(QString("no se pudo leer el libro %1: no es un libro de Excel 97 o esta danado (FreeXL %2).")
                           .arg(fileName, QString::number(workbook.openResult())));
    selectSheet(workbook.get(), sheetName, fileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(workbook.get(), &rows, &columns);
    if (rows > kMaxRows)
        throw AppError(QString("la hoja %1 tiene %2 filas; un documento no puede pasar de %3.")
                           .arg(sheetName, QString::number(rows), QString::number(kMaxRows)));
    QVector<QStringList> cells;
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            // Rows and columns are zero-based, and the message adds one, so a failure at r = 0 is
            // reported as row 1.
            const int result = freexl_get_cell_value(workbook.get(), r, c, &cell);
            if (result != FREEXL_OK)
                throw AppError(QString("la hoja %1 esta danada en la fila %2 (FreeXL %3).")
                                   .arg(sheetName, QString::number(r + 1), QString::number(result)));
            row << cellText(cell);
        }
        cells << row;
    }
    return cells;
}

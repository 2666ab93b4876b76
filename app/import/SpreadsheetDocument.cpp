/*
 * Builds an ImportedDocument from a sheet's rows of text cells, reading the columns by position
 * through FieldReader. The header and the seller come from the first non-blank row below the title
 * row. Every non-blank row adds lines, and the last one alone gives the payment form. A bad cell
 * makes FieldReader fail with that row's name.
 */
#include "SpreadsheetDocument.h"

#include "ConversionRules.h"
#include "DocumentText.h"
#include "Errors.h"
#include "PaymentPlans.h"

namespace {
// The number of entries in Column, from Transaccion to Enlace; the first document row is checked
// against it.
constexpr int kColumnCount = 18;

enum Column {
    Transaccion = 0, Idt, Nombre, Direccion, Vendedor, DocumentoRef, Observaciones,
    Codigo, Descripcion, Cantidad, Precio, Descuento, Impuesto,
    Efectivo, Tarjeta, Cheque, Credito, Enlace
};

bool isBlankRow(const QStringList& row)
{
    return std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

void readHeader(const FieldReader& f, ImportedDocument& doc)
{
    const Money kind = f.number(Transaccion, "tipo de transaccion");
    // Only exactly 1, 2 or 3 passes; both 1.5 and 4 fail.
    if (kind != Money::fromInt(1) && kind != Money::fromInt(2) && kind != Money::fromInt(3))
        f.fail("el tipo de transaccion no es 1 (factura), 2 (nota de credito) ni 3 (nota de debito).");
    const QString nombre = f.isEmpty(Nombre) ? QString("CONSUMIDOR FINAL") : f.text(Nombre);
    // The kind is stored as an integer, units divided by Money::kUnit, which is exact because it
    // is 1, 2 or 3.
    doc.header = {{"TRANSACCION", static_cast<int>(kind.units() / Money::kUnit)},
                  {"IDT", f.text(Idt)},
                  {"NOMBRECLIENTE", cleanCustomerName(5, nombre)},
                  {"DIRECCION", f.text(Direccion)},
                  {"ENLACE", f.text(Enlace)},
                  {"DOCUMENTOREF", f.text(DocumentoRef)},
                  {"OBSERVACIONES", f.text(Observaciones)}};
    // emptyMeansNone is false, so an empty seller cell is looked up like any other name.
    doc.seller = SellerName{f.text(Vendedor), false};
}

QVector<ImportedLine> readLine(const FieldReader& f, int priceDecimals)
{
    // A row missing its quantity or price becomes text-only lines, and none of its amounts is
    // read.
    if (f.isEmpty(Cantidad) || f.isEmpty(Precio))
        return textOnlyLines(5, f.text(Codigo), f.text(Descripcion));
    ImportedLine line;
    line.codigo = f.text(Codigo);
    line.descripcion = f.text(Descripcion);
    // Only the whole part of the quantity is kept.
    line.cantidad = wholePart(f.number(Cantidad, "cantidad"));
    line.precio = f.rounded(Precio, "precio", priceDecimals);
    line.descuento = f.rounded(Descuento, "descuento", kDiscountDecimals, true);
    line.taxRate = f.number(Impuesto, "impuesto", true);
    return {line};
}

PaymentAmounts readPaid(const FieldReader& f)
{
    return {f.number(Efectivo, "efectivo", true), f.number(Tarjeta, "tarjeta", true),
            f.number(Cheque, "cheque", true), f.number(Credito, "credito", true)};
}
}

QString sheetNameFor(const QString& fileName) { return fileName.section('.', 0, 0); }

ImportedDocument spreadsheetDocument(const QVector<QStringList>& sheetRows, const QString& sheetName,
                                     int priceDecimals)
{
    const auto rowOf = [&](int index) {
        return FieldReader(QString("Hoja %1, fila %2").arg(sheetName, QString::number(index + 1)), sheetRows[index],
                           FieldReader::Naming::Column);
    };
    QVector<int> rows;
    // Index 0 is the column-name row, so the scan starts at 1; rows with every cell blank are
    // skipped.
    for (int index = 1; index < sheetRows.size(); ++index)
        if (!isBlankRow(sheetRows[index]))
            rows << index;
    if (rows.isEmpty())
        throw AppError(QString("la hoja %1 no tiene filas de documento debajo de la fila de titulos.").arg(sheetName));
    rowOf(rows.first()).require(kColumnCount);
    ImportedDocument doc;
    doc.key = sheetName;
    readHeader(rowOf(rows.first()), doc);
    for (int index : rows)
        doc.lines << readLine(rowOf(index), priceDecimals);
    // Only the last row's amounts count: the whole total goes to the first form above zero there,
    // or to cash when none is.
    const int form = formOfFirstPositive(readPaid(rowOf(rows.last())), FormaPago::Efectivo);
    doc.payments = [form](Money total) { return wholeTotalIn(form, total); };
    return doc;
}

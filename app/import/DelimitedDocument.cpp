/*
 * Reads one pipe- or comma-separated document file into an ImportedDocument. The file is split
 * into numbered non-blank lines and, for pipe files, the fields are cleaned. The first line
 * supplies the header, the seller and the payment rule, and every line, the first included,
 * becomes one document line. Each line is read through a FieldReader labelled with the file and
 * line, so the first bad field throws and no partial document is returned. The payment rule is
 * stored as a function that is called later with the document's total.
 */
#include "DelimitedDocument.h"

#include "ConversionRules.h"
#include "DocumentText.h"
#include "PaymentPlans.h"
#include "TextHelpers.h"

namespace {
// The first line must have all 17 fields; later lines need only the 13 line fields.
constexpr int kFieldCount = 17;
// Fields 0 to 12 are read on every line, 13 to 16 on the first only.
constexpr int kLineFieldCount = 13;

enum Field {
    Transaccion = 0, Idt, Nombre, Direccion, Vendedor, DocumentoRef, Observaciones,
    Codigo, Descripcion, Cantidad, Precio, Descuento, Impuesto,
    Efectivo, Tarjeta, Cheque, Credito
};

void cleanFields(QVector<SourceLine>& lines)
{
    // Commas are removed from every field, so "1,234.50" reads as 1234.50.
    for (SourceLine& line : lines)
        for (QString& field : line.fields)
            field = Trim(QString(field).remove(','));
}

void readHeader(const FieldReader& f, DelimitedFormat format, ImportedDocument& doc)
{
    const bool pipe = format == DelimitedFormat::Pipe;
    f.require(kFieldCount);
    const int kind = f.whole(Transaccion, "tipo de transaccion");
    // Only 1 (invoice), 2 (credit note) and 3 (debit note) are accepted.
    if (kind < 1 || kind > 3)
        f.fail(QString("el tipo de transaccion %1 no es 1 (factura), 2 (nota de credito) ni 3 (nota de debito).")
                   .arg(kind));
    const QString idt = f.text(Idt);
    doc.header = {{"TRANSACCION", kind},
                  {"IDT", pipe && idt.isEmpty() ? QString("C/F") : idt},
                  {"NOMBRECLIENTE", cleanCustomerName(1, f.text(Nombre))},
                  {"DIRECCION", f.text(Direccion)}};
    // Only comma files add TELEFONO, as an empty text.
    if (!pipe)
        doc.header.append({"TELEFONO", QString("")});
    doc.header.append({"DOCUMENTOREF", f.text(DocumentoRef)});
    doc.header.append({"OBSERVACIONES", f.text(Observaciones)});
    doc.seller = SellerName{f.text(Vendedor)};
    const PaymentAmounts paid{f.number(Efectivo, "efectivo", pipe), f.number(Tarjeta, "tarjeta", pipe),
                              f.number(Cheque, "cheque", pipe), f.number(Credito, "credito", pipe)};
    // The amounts are captured into the rule, which later receives the total: pipe files put it
    // all in one form chosen from the amounts, comma files spread it over them.
    if (pipe)
        doc.payments = [form = pipePaymentForm(paid)](Money total) { return wholeTotalIn(form, total); };
    else
        doc.payments = [paid](Money total) { return allocateCommaPayments(paid, total); };
}

ImportedLine readLine(const FieldReader& f, DelimitedFormat format, int priceDecimals)
{
    f.require(kLineFieldCount);
    ImportedLine line;
    line.codigo = f.text(Codigo);
    line.descripcion = f.text(Descripcion);
    line.precio = f.rounded(Precio, "precio", priceDecimals);
    line.descuento = f.rounded(Descuento, "descuento", kDiscountDecimals);
    // Pipe quantities keep three decimals and the tax field is a rate; comma quantities and tax
    // codes must be whole numbers.
    if (format == DelimitedFormat::Pipe) {
        line.cantidad = f.rounded(Cantidad, "cantidad", kQuantityDecimals);
        line.taxRate = f.number(Impuesto, "impuesto", true);
    } else {
        line.cantidad = Money::fromInt(f.whole(Cantidad, "cantidad"));
        line.idArancel = f.whole(Impuesto, "codigo de impuesto");
    }
    return line;
}
}

ImportedDocument readDelimitedDocument(const QByteArray& bytes, const QString& fileName, DelimitedFormat format,
                                       int priceDecimals)
{
    QVector<SourceLine> lines =
        splitDocumentLines(bytes, fileName, format == DelimitedFormat::Pipe ? QChar('|') : QChar(','));
    if (format == DelimitedFormat::Pipe)
        cleanFields(lines);
    ImportedDocument doc;
    doc.key = fileName;
    const auto fieldsOf = [&fileName](const SourceLine& line) {
        return FieldReader(QString("Archivo %1, linea %2").arg(fileName, QString::number(line.number)), line.fields);
    };
    // splitDocumentLines throws on a file with no lines, so first() always has a line here.
    readHeader(fieldsOf(lines.first()), format, doc);
    for (const SourceLine& line : lines)
        doc.lines << readLine(fieldsOf(line), format, priceDecimals);
    return doc;
}

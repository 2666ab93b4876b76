/*
 * Turns the rows a source returns for one typed reference into an ImportedDocument. Each reader
 * queries through firstWithRows and builds the header as ordered pairs of column and value. Each
 * row becomes a priced line, or text-only lines when its amount rounds to zero. Payments are left
 * as a function of the total that pays all of it in one form. QuickBooks and Point of Sale share
 * quickBooksLines but differ in text cleaning and in which rows get the fixed code 1, while
 * Pervasive and FoxPro build their lines inline.
 */
#include "AccountingDocuments.h"

#include "Errors.h"
#include "SourceStatements.h"

namespace {
using Header = QVector<QPair<QString, QVariant>>;

// Texts the source joins with '+': a missing part leaves the whole missing, as there.
QString joined(const SourceRow& row, const QStringList& columns)
{
    QStringList parts;
    for (const QString& column : columns) {
        // One null column makes the whole result empty; otherwise the parts are joined with a
        // space, so Direccion1 "Calle 5" and Direccion2 "Local 3" give "Calle 5 Local 3".
        if (row.isNull(column))
            return {};
        parts << row.text(column);
    }
    return parts.join(' ');
}

QString withoutQuotesAndCommas(QString text) { return text.remove('\'').remove(','); }

Money priceOf(const SourceRow& row, const QString& column, bool tresDecimales)
{
    return roundedTo(priceDecimals(tresDecimales), row.number(column));
}

QVector<SourceRow> firstWithRows(OdbcSource& source, const QList<QStringList>& statements, const QVariantList& values)
{
    // Statements are tried in order with the same values, and the first that returns rows wins;
    // when all are empty the reference is reported invalid.
    for (const QStringList& statement : statements)
        if (QVector<SourceRow> rows = source.rows(statement.join(' '), values); !rows.isEmpty())
            return rows;
    throw AppError("Referencia invalida.");
}

std::function<QVector<ImportedPayment>(Money)> wholeTotal(int form, const QString& remark)
{
    // The caller passes the total later; the result is a single payment of all of it, with the
    // given form and remark.
    return [form, remark](Money total) { return QVector<ImportedPayment>{{form, total, remark}}; };
}

// A source keyed by number finds "077" and " 77" as 77: the link is stored as "77", so
// the duplicate guard knows the document however the operator typed it.
qint64 documentNumber(const QString& reference)
{
    // " 077" trims to "077" and parses as 77; a text that is not a whole number gets the same
    // error as a missing document.
    const std::optional<qint64> n = parseWholeNumber(reference.trimmed());
    if (!n)
        throw AppError("Referencia invalida.");
    return *n;
}

// Transaccion is read as Money and divided by its unit, keeping the whole part as an int.
int transactionKind(const SourceRow& row) { return static_cast<int>(row.number("Transaccion").units() / Money::kUnit); }

// A blank IDT becomes "C/F"; any other value is kept as given, spaces included.
QString idtOrConsumer(const QString& idt) { return idt.trimmed().isEmpty() ? QString("C/F") : idt; }

// The lines of QuickBooks and Point of Sale: a line without amount keeps its code as text.
QVector<ImportedLine> quickBooksLines(int tipo, const QVector<SourceRow>& rows, bool tresDecimales,
                                      const std::function<QString(const QString&)>& clean,
                                      const std::function<std::optional<int>(const SourceRow&)>& fixedCode)
{
    QVector<ImportedLine> lines;
    for (const SourceRow& row : rows) {
        ImportedLine line;
        // The absolute quantity is used, so a row of -2 units gives a line of 2, with three
        // decimals kept.
        line.cantidad = roundedTo(3, absoluteValue(row.number("Cantidad")));
        line.precio = priceOf(row, "Precio", tresDecimales);
        line.codigo = clean(row.text("CodProducto").left(30));
        line.descripcion = clean(row.text("DescProducto").left(120));
        // A line whose amount rounds to zero keeps only its code and description as text lines of
        // this kind, with neither tax code nor rate.
        if (amountRoundsToZero(line.precio, line.cantidad)) {
            lines += textOnlyLines(tipo, line.codigo, line.descripcion);
            continue;
        }
        // A fixed code takes the place of the tax rate; only rows without one carry the rate from
        // Iva.
        line.idArancel = fixedCode(row);
        if (!line.idArancel)
            line.taxRate = row.number("Iva");
        lines << line;
    }
    return lines;
}
}

int quickBooksPaymentForm(const QString& terms)
{
    // Matching is on substrings of the upper-cased text: "Pago de contado" contains CONTADO and is
    // cash, while "Net 30" is credit.
    const QString upper = terms.toUpper();
    for (const char* cash : {"EFECTIVO", "CONTADO", "CASH"})
        if (upper.contains(cash))
            return FormaPago::Efectivo;
    return FormaPago::Credito;
}

ImportedDocument quickBooksDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                    const QVector<TaxRate>&)
{
    // The invoice statement is tried before the credit memo one, both bound to the reference as
    // typed.
    const QVector<SourceRow> rows = firstWithRows(
        source, {SourceStatements::quickBooksInvoice(), SourceStatements::quickBooksCreditMemo()}, {reference});
    const SourceRow& first = rows.first();
    // An empty Nombre falls back to CustomerRefFullName; quotes are removed from either.
    const QString nombre = first.text("Nombre").isEmpty() ? first.text("CustomerRefFullName") : first.text("Nombre");
    Header h = {{"ENLACE", reference},
                {"TRANSACCION", transactionKind(first)},
                {"IDT", idtOrConsumer(first.text("CodCliente").left(50))},
                {"NOMBRECLIENTE", QString(nombre).remove('\'').left(100)},
                {"DIRECCION", withoutQuotesAndCommas(joined(first, {"Direccion1", "Direccion2"}).left(200))},
                {"TELEFONO", QString()},
                {"DOCUMENTOREF", first.text("Referencia").left(50)},
                {"OBSERVACIONES", withoutQuotesAndCommas(first.text("Observaciones").left(300))}};
    if (!first.text("Orden").isEmpty())
        h.append({"USUARIO", first.text("Orden")});
    const QVector<SourceRow> customer =
        source.rows(SourceStatements::quickBooksCustomer().join(' '), {first.text("CustomerRefListID")});
    if (!customer.isEmpty()) {
        const SourceRow& c = customer.first();
        // The customer record's values are appended after the first pairs, and only when not
        // empty. So IDT, DIRECCION or TELEFONO can appear twice, with the customer's value last.
        // PIEPAG1 to PIEPAG5 get a label in front of the value.
        const QPair<const char*, QString> overrides[] = {
            {"IDT", c.text("Ruc")},
            {"DIRECCION", joined(c, {"Direccion1", "Direccion2", "Direccion3"})},
            {"TELEFONO", c.text("Telefono")},
            {"PIEPAG1", c.text("Telefono2").isEmpty() ? QString() : "Tel2 : " + c.text("Telefono2")},
            {"PIEPAG2", c.text("Fax").isEmpty() ? QString() : "Fax  : " + c.text("Fax")},
            {"PIEPAG3", c.text("EMail").isEmpty() ? QString() : "Mail : " + c.text("EMail")},
            {"PIEPAG4", c.text("Contacto").isEmpty() ? QString() : "Cont1: " + c.text("Contacto")},
            {"PIEPAG5", c.text("Contacto2").isEmpty() ? QString() : "Cont2: " + c.text("Contacto2")}};
        for (const auto& [column, value] : overrides)
            if (!value.isEmpty())
                h.append({column, value});
    }
    ImportedDocument doc;
    doc.key = reference;
    doc.header = h;
    doc.seller = SellerName{first.text("Vendedor"), true, true};
    // QuickBooks strips quotes and commas from codes and descriptions; a FlagTax of NON, in any
    // case, gives the fixed code 1.
    doc.lines = quickBooksLines(3, rows, tresDecimales, withoutQuotesAndCommas, [](const SourceRow& row) {
        return row.text("FlagTax").toUpper() == "NON" ? std::optional<int>(1) : std::nullopt;
    });
    // Terms are read from the last row, and their first 50 characters become the payment remark.
    const QString terms = rows.last().text("FPago");
    doc.payments = wholeTotal(quickBooksPaymentForm(terms), terms.left(50));
    return doc;
}

ImportedDocument pointOfSaleDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                     const QVector<TaxRate>&)
{
    // Sales receipts are tried before returns, both looked up by the parsed number rather than the
    // typed text.
    const qint64 number = documentNumber(reference);
    const QVector<SourceRow> rows = firstWithRows(
        source, {SourceStatements::pointOfSaleReceipt("Sales"), SourceStatements::pointOfSaleReceipt("Return")},
        {number});
    const SourceRow& first = rows.first();
    ImportedDocument doc;
    doc.key = QString::number(number);
    doc.header = {{"ENLACE", doc.key},
                  {"TRANSACCION", transactionKind(first)},
                  {"IDT", idtOrConsumer(first.text("CodCliente").left(50))},
                  {"NOMBRECLIENTE", first.text("Nombre").remove('\'').left(100)},
                  {"DIRECCION", first.text("Direccion").left(200)},
                  {"TELEFONO", QString()},
                  {"DOCUMENTOREF", first.text("Referencia").left(50)},
                  {"OBSERVACIONES", first.text("Observaciones").left(300)}};
    doc.seller = SellerName{first.text("Vendedor")};
    // Point of Sale keeps codes as read. Only a FlagTax of exactly "Tax", case included, carries
    // the Iva rate; every other value gets the fixed code 1.
    doc.lines = quickBooksLines(9, rows, tresDecimales, [](const QString& s) { return s; }, [](const SourceRow& row) {
        return row.text("FlagTax") == "Tax" ? std::nullopt : std::optional<int>(1);
    });
    const QString tender = rows.last().text("FPago");
    doc.payments = wholeTotal(quickBooksPaymentForm(tender), tender.left(50));
    return doc;
}

ImportedDocument pervasiveDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                   const QVector<TaxRate>& rates)
{
    // The reference fills both placeholders of the journal statement.
    const QVector<SourceRow> rows = firstWithRows(source, {SourceStatements::pervasiveJournal()}, {reference, reference});
    const SourceRow& first = rows.first();
    ImportedDocument doc;
    doc.key = reference;
    doc.header = {{"ENLACE", reference},
                  {"TRANSACCION", transactionKind(first)},
                  {"IDT", idtOrConsumer(first.text("CodCliente"))},
                  {"NOMBRECLIENTE", cleanCustomerName(4, first.text("Nombre")).left(50)},
                  {"DIRECCION", joined(first, {"Direccion1", "Direccion2"}).left(200)},
                  {"TELEFONO", QString()},
                  {"DOCUMENTOREF", first.text("Referencia").left(50)},
                  {"OBSERVACIONES", first.text("Observaciones").left(200)}};
    doc.seller = SellerName{first.text("Vendedor")};
    for (const SourceRow& row : rows) {
        ImportedLine line;
        line.cantidad = roundedTo(3, absoluteValue(row.number("Cantidad")));
        line.precio = priceOf(row, "Precio", tresDecimales);
        const QString descripcion = row.text("DescProducto").left(120);
        if (amountRoundsToZero(line.precio, line.cantidad)) {
            // Text-only lines here carry the description but no code.
            doc.lines += textOnlyLines(4, {}, descripcion);
            continue;
        }
        // A row taxed by its own type, or a rate without a tax code, is exempt.
        const std::optional<int> code =
            row.text("Iva").trimmed().isEmpty() ? std::nullopt : findTaxCode(rates, row.number("Iva"));
        // A row with Iva 7 that findTaxCode maps to a code and IvaDet 0 keeps that code. The same
        // row with IvaDet 0.5, or an Iva found in no code, gets 1.
        line.idArancel = code && row.number("IvaDet") <= Money() ? *code : 1;
        line.codigo = row.text("CodProducto").left(50);
        line.descripcion = descripcion;
        doc.lines << line;
    }
    // Pervasive documents always pay on credit with no remark.
    doc.payments = wholeTotal(FormaPago::Credito, {});
    return doc;
}

ImportedDocument foxProDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                const QVector<TaxRate>&)
{
    const qint64 number = documentNumber(reference);
    const QVector<SourceRow> rows = firstWithRows(source, {SourceStatements::foxProInvoice()}, {number});
    const SourceRow& first = rows.first();
    ImportedDocument doc;
    doc.key = QString::number(number);
    // FoxPro documents are always transaction kind 1, and blank runs in the joined address and
    // comments are reduced.
    doc.header = {{"ENLACE", doc.key},
                  {"TRANSACCION", 1},
                  {"IDT", idtOrConsumer(first.text("CodCliente"))},
                  {"NOMBRECLIENTE", first.text("Nombre").remove('\'')},
                  {"DIRECCION", reduceBlankRuns(joined(first, {"Direccion1", "Direccion2"}))},
                  {"TELEFONO", QString()},
                  {"DOCUMENTOREF", first.text("DoctoRef")},
                  {"OBSERVACIONES", reduceBlankRuns(joined(first, {"Comentario1", "Comentario2", "Comentario3"}))}};
    doc.seller = SellerName{first.text("Vendedor")};
    for (const SourceRow& row : rows) {
        ImportedLine line;
        line.cantidad = roundedTo(3, absoluteValue(row.number("cantidad")));
        line.precio = priceOf(row, "precio", tresDecimales);
        line.codigo = row.text("codigo").left(30);
        line.descripcion = row.text("descripcion");
        if (amountRoundsToZero(line.precio, line.cantidad)) {
            doc.lines += textOnlyLines(8, line.codigo, line.descripcion);
            continue;
        }
        // Lines take their rate from impuesto with no fixed code, and payment is always credit.
        line.taxRate = row.number("impuesto");
        doc.lines << line;
    }
    doc.payments = wholeTotal(FormaPago::Credito, {});
    return doc;
}

/*
 * Builds one document from the rows of an interface table, with InterfaceTableRules holding the
 * small differences between kinds 7, 10 and 11. interfaceTableDocument reads the header, seller
 * and user note from the first row. It expands every row into lines through linesOf and takes the
 * payment form and remark from the last row. Values that cannot be used raise an AppError naming
 * their column.
 */
#include "InterfaceTableDocument.h"

#include "ConversionRules.h"
#include "Errors.h"
#include "PaymentPlans.h"
#include "WaitService.h"

// Kind 7 uses every default of InterfaceTableRules.
InterfaceTableRules facturaFiscalRules() { return {}; }

InterfaceTableRules oracleRules()
{
    InterfaceTableRules r;
    r.tipoInterfaz = 10;
    // Kind 10 keeps FACREF whole, skips footer lines and the payment remark, always prices with
    // two decimals, and rounds any discount without the 0 to 100 bound.
    r.reference = InterfaceTableRules::Reference::Whole;
    r.footerLines = false;
    r.priceByFlag = false;
    r.discount = InterfaceTableRules::Discount::Rounded;
    r.paymentRemark = false;
    return r;
}

InterfaceTableRules factfiscalRules()
{
    InterfaceTableRules r;
    r.tipoInterfaz = 11;
    r.reference = InterfaceTableRules::Reference::Whole;
    r.footerLines = false;
    r.discount = InterfaceTableRules::Discount::Zero;
    // Kind 11 ignores discounts and keeps only the whole part of quantities, but still prices by
    // the three-decimal flag.
    r.wholeQuantity = true;
    return r;
}

namespace {
int transactionKind(const SourceRow& row)
{
    const QString text = row.text("TRANSACCION").trimmed();
    const std::optional<qint64> kind = parseWholeNumber(text);
    // Only 1, 2 or 3 pass, and the message shows at most 40 characters of the text.
    if (!kind || *kind < 1 || *kind > 3)
        throw AppError(QString("la columna TRANSACCION tiene '%1'; debe ser 1, 2 o 3.").arg(text.left(40)));
    return static_cast<int>(*kind);
}

QVector<QPair<QString, QVariant>> header(const InterfaceTableRules& rules, const SourceRow& first)
{
    const QString idt = first.text("CODCLIENTE").trimmed();
    QVector<QPair<QString, QVariant>> h = {
        {"TRANSACCION", transactionKind(first)},
        {"IDT", idt.isEmpty() ? QString("C/F") : idt},
        {"NOMBRECLIENTE", cleanCustomerName(rules.tipoInterfaz, first.text("NOMBRE"))},
        {"DIRECCION", first.text("DIRECCION")},
        {"ENLACE", first.text("DOCTOREF").trimmed()},
        {"USUARIO", first.text("USUARIO")},
    };
    const QString facref = first.text("FACREF");
    // FACREF is split at a blank into DOCUMENTOREF and SERIEREF, with FECHAREF set to now. That
    // split is skipped when the kind keeps FACREF whole or when it is empty.
    if (rules.reference == InterfaceTableRules::Reference::Whole || facref.isEmpty()) {
        h.append({"DOCUMENTOREF", facref});
    } else {
        const ReferenceParts parts = splitReference(facref);
        h.append({"DOCUMENTOREF", parts.beforeBlank});
        h.append({"SERIEREF", parts.afterBlank});
        h.append({"FECHAREF", waitService().now()});
    }
    h.append({"OBSERVACIONES", first.text("OBSERVACIONES")});
    if (rules.footerLines)
        for (int i = 1; i <= 6; ++i)
            if (const QString line = first.text(QString("COMENTARIOL%1").arg(i)); !line.isEmpty())
                h.append({QString("PIEPAG%1").arg(i), line});
    return h;
}

Money discountOf(const InterfaceTableRules& rules, const SourceRow& row)
{
    const Money d = rules.discount == InterfaceTableRules::Discount::Zero ? Money() : row.number("DESCUENTO");
    // Under Bounded, a discount of zero or less, or above 100, is dropped, so 150 gives no
    // discount; a kept value such as 12.345 is rounded to two decimals.
    if (rules.discount == InterfaceTableRules::Discount::Bounded && (d <= Money() || d > Money::fromInt(100)))
        return {};
    return roundedTo(2, d);
}

QVector<ImportedLine> linesOf(const InterfaceTableRules& rules, const SourceRow& row, bool tresDecimales)
{
    const Money cantidad = row.number("CANTIDAD");
    const Money precio = row.number("PRECIO");
    const QString descripcion = reduceBlankRuns(row.text("DESCRIPCION"));
    // A row with zero quantity or zero price becomes text-only lines without a code.
    if (cantidad == Money() || precio == Money())
        return textOnlyLines(rules.tipoInterfaz, {}, descripcion);
    ImportedLine line;
    line.codigo = row.text("CODIGO");
    line.descripcion = descripcion;
    line.cantidad = rules.wholeQuantity ? wholePart(cantidad) : roundedTo(3, cantidad);
    line.precio = roundedTo(rules.priceByFlag ? priceDecimals(tresDecimales) : 2, precio);
    line.descuento = discountOf(rules, row);
    line.taxRate = row.number("IMPUESTO");
    return {line};
}
}

ImportedDocument interfaceTableDocument(const InterfaceTableRules& rules, const QVector<SourceRow>& rows,
                                        bool tresDecimales)
{
    if (rows.isEmpty())
        throw AppError("Referencia invalida.");
    const SourceRow& first = rows.first();
    ImportedDocument doc;
    doc.key = first.text("DOCTOREF").trimmed();
    doc.header = header(rules, first);
    doc.seller = SellerName{first.text("VENDEDOR")};
    doc.userNote = first.text("USUARIO");
    for (const SourceRow& row : rows)
        doc.lines += linesOf(rules, row, tresDecimales);
    const SourceRow& last = rows.last();
    // The payment columns are read from the last row only; formOfFirstPositive chooses among them,
    // with credit as the fallback.
    const int form = formOfFirstPositive({last.number("EFECTIVO"), last.number("TARJETA"), last.number("CHEQUE"), {}},
                                         FormaPago::Credito);
    const QString remark = rules.paymentRemark ? last.text("FORMA_PAGO") : QString();
    doc.payments = [form, remark](Money total) { return QVector<ImportedPayment>{{form, total, remark}}; };
    return doc;
}

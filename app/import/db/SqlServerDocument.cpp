/*
 * Turns the rows of one SQL Server document into an ImportedDocument, for either of two table
 * layouts that map the program's fields to source column names. sqlServerDocument takes the
 * header, seller and transaction kind from the first row, and one or more lines from every row. It
 * takes the four payment amounts from the first or the last row. Payments stay a function of the
 * total, which allocateInTurn spreads when the caller supplies that total.
 */
#include "SqlServerDocument.h"

#include "ConversionRules.h"
#include "Errors.h"
#include "PaymentPlans.h"
#include "WaitService.h"

// Kind 6 reads the transaction kind from its Transaccion column and copies the optional customer
// columns. Each line gets a tax percentage, and by the struct's default the payments come from the
// last row.
SqlServerLayout tipsLayout()
{
    SqlServerLayout l;
    l.tipoInterfaz = 6;
    l.key = "ConsecutivoPcGrafico";
    l.rowCount = "NumeroRegistros";
    l.transaccion = "Transaccion";
    l.idt = "Identificacion";
    l.nombre = "NombreCliente";
    l.direccion = "Direccion";
    l.referencia = "Referencia";
    l.observaciones = "Observaciones";
    l.vendedor = "Vendedor";
    l.customerExtras = true;
    l.codigo = "CodigoProducto";
    l.descripcion = "DescripcionProducto";
    l.cantidad = "Cantidad";
    l.precio = "PrecioUnitario";
    l.descuento = "Descuento";
    l.taxRate = "ITBM";
    l.efectivo = "Efectivo";
    l.tarjeta = "Tarjeta";
    l.cheque = "Cheque";
    l.credito = "Credito";
    return l;
}

// Kind 12 has no transaction column, so the caller's kind is used. Lines carry a tax code instead
// of a rate, TELEFONO is written empty and payments come from the first row. Column names follow
// the source table's own spelling.
SqlServerLayout interfaceLayout()
{
    SqlServerLayout l;
    l.tipoInterfaz = 12;
    l.key = "DocumentoOrigen";
    l.rowCount = "NumRegistros";
    l.idt = "ClienteCodigo";
    l.nombre = "ClienteNombre";
    l.direccion = "ClienteDireccion";
    l.referencia = "NCDocumentoReferencia";
    l.observaciones = "Obervaciones";
    l.vendedor = "NombreVendedor";
    l.codigo = "DetalleITEMCodigo";
    l.descripcion = "DetalleITEMDescripcion";
    l.cantidad = "DetalleITEMCantidad";
    l.precio = "DetalleITEMPrecioUnitario";
    l.descuento = "DetalleITEMDescuentoValor";
    l.taxCode = "DetalleITEMidImpuesto";
    l.efectivo = "FormaPagoEfectivo";
    l.tarjeta = "FormaPagoTarjeta";
    l.cheque = "FormaPagoCheque";
    l.credito = "FormaPagoCredito";
    l.paymentsFromLastRow = false;
    return l;
}

namespace {
// Only an exact 1, 2 or 3 passes, so 2.5 is refused with the cell's text in the message. A value
// of 2 is held as 2 × kUnit units and divides back to 2.
int transactionKind(const SqlServerLayout& l, const SourceRow& first, int given)
{
    if (l.transaccion.isEmpty())
        return given;
    const Money kind = first.number(l.transaccion);
    if (kind != Money::fromInt(1) && kind != Money::fromInt(2) && kind != Money::fromInt(3))
        throw AppError(QString("la columna %1 tiene '%2'; debe ser 1, 2 o 3.").arg(l.transaccion, first.text(l.transaccion)));
    return static_cast<int>(kind.units() / Money::kUnit);
}

// The pairs are appended in the order they are written. A blank IDT becomes "C/F". The reference
// is split at its first blank, so "A-12 000345 B" gives SERIEREF "A-12" and DOCUMENTOREF "000345
// B".
QVector<QPair<QString, QVariant>> header(const SqlServerLayout& l, const SourceRow& first, int transaccion)
{
    const QString idt = first.text(l.idt).trimmed();
    QVector<QPair<QString, QVariant>> h = {
        {"TRANSACCION", transaccion},
        {"ENLACE", first.text(l.key).trimmed()},
        {"IDT", idt.isEmpty() ? QString("C/F") : idt},
    };
    // Each optional column is copied only when its cell is not NULL, so a missing value leaves the
    // pair out instead of writing it empty.
    if (l.customerExtras) {
        for (const auto& [column, source] : {std::pair{"CLIENTEALIAS", "ClienteRazonSocial"},
                                             std::pair{"CONDICIONVENTA", "CondicionVenta"},
                                             std::pair{"TELEFONO", "ClienteTelefono"}})
            if (!first.isNull(source))
                h.append({column, first.text(source)});
    } else {
        h.append({"TELEFONO", QString()});
    }
    h.append({"NOMBRECLIENTE", cleanCustomerName(l.tipoInterfaz, first.text(l.nombre))});
    h.append({"DIRECCION", first.text(l.direccion)});
    const ReferenceParts reference = splitReference(first.text(l.referencia));
    h.append({"SERIEREF", reference.beforeBlank});
    h.append({"DOCUMENTOREF", reference.afterBlank});
    h.append({"FECHAREF", waitService().now()});
    h.append({"OBSERVACIONES", first.text(l.observaciones)});
    return h;
}

// Returns a vector because a row whose amount rounds to zero becomes the kind's text-only lines
// instead of one priced line. Quantity is made positive before rounding to 3 decimals.
QVector<ImportedLine> linesOf(const SqlServerLayout& l, const SourceRow& row, bool tresDecimales)
{
    ImportedLine line;
    const Money cantidad = row.number(l.cantidad);
    line.cantidad = roundedTo(3, absoluteValue(cantidad));
    line.precio = roundedTo(priceDecimals(tresDecimales), row.number(l.precio));
    line.descuento = roundedTo(2, row.number(l.descuento));
    line.codigo = row.text(l.codigo);
    line.descripcion = cleanCustomerName(l.tipoInterfaz, row.text(l.descripcion));
    if (amountRoundsToZero(line.precio, line.cantidad))
        return textOnlyLines(l.tipoInterfaz, line.codigo, line.descripcion);
    if (l.taxCode.isEmpty()) {
        line.taxRate = row.number(l.taxRate);
    } else {
        // A tax code must be a whole number from 0 to 999; it goes straight into idArancel. The
        // message quotes at most 40 characters of the cell.
        const std::optional<qint64> code = parseWholeNumber(row.text(l.taxCode).trimmed());
        if (!code || *code < 0 || *code > 999)
            throw AppError(QString("la columna %1 tiene '%2', que no es un codigo de impuesto.")
                               .arg(l.taxCode, row.text(l.taxCode).left(40)));
        line.idArancel = static_cast<int>(*code);
    }
    return {line};
}
}

ImportedDocument sqlServerDocument(const SqlServerLayout& l, const QVector<SourceRow>& rows, int transaccion,
                                   bool tresDecimales)
{
    if (rows.isEmpty())
        throw AppError("Referencia invalida.");
    const SourceRow& first = rows.first();
    ImportedDocument doc;
    doc.key = first.text(l.key).trimmed();
    doc.header = header(l, first, transactionKind(l, first, transaccion));
    doc.seller = SellerName{first.text(l.vendedor)};
    for (const SourceRow& row : rows)
        doc.lines += linesOf(l, row, tresDecimales);
    // The amounts are rounded to 2 decimals and captured by value, so the returned function does
    // not depend on the rows after this call.
    const SourceRow& paying = l.paymentsFromLastRow ? rows.last() : first;
    const PaymentAmounts amounts{roundedTo(2, paying.number(l.efectivo)), roundedTo(2, paying.number(l.tarjeta)),
                                 roundedTo(2, paying.number(l.cheque)), roundedTo(2, paying.number(l.credito))};
    doc.payments = [amounts](Money total) { return allocateInTurn(amounts, total); };
    return doc;
}

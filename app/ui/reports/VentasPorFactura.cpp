#include "VentasPorFactura.h"

#include "Database.h"
#include "Errors.h"

#include <QSqlQuery>
#include <cmath>
#include <functional>

namespace {
// The kind as the report names it, and the sign that makes a credit note count negative.
const char* const kKind = "TRIM(CASE M.TRANSACCION WHEN 1 THEN 'Factura' WHEN 2 THEN 'Nota de Credito' "
                          "WHEN 3 THEN 'Nota de Debito' END)";
const char* const kSign = "(CASE WHEN M.TRANSACCION = 2 THEN -1 ELSE 1 END)";
const char* const kRange = "M.FECHA BETWEEN ? AND ?";

// One query of the report: the statement gives the first columns in order; a computed
// last column, when there is one, is worked out from the row in exact units.
struct SalesQuery {
    QString select;
    std::function<qint64(const ReportTable&, int row)> computed;
};

QString amountIf(const QString& condition)
{
    return QString("CASE WHEN %1 THEN P.VALOR ELSE 0 END * %2").arg(condition, kSign);
}

// The sum of the amount columns of a payment row (all number columns but the last).
qint64 paymentTotal(const ReportTable& t, int row)
{
    qint64 total = 0;
    for (int c = 0; c < t.columnCount() - 1; ++c)
        if (t.column(c).type == ReportColumnType::Number && !t.isNull(row, c))
            total += t.cell(row, c);
    return total;
}

// SubTotal = Cantidad x Precio, exact: thousandths times ten-thousandths.
std::function<qint64(const ReportTable&, int)> subTotal()
{
    const ReportColumns columns = VentasPorFactura::columns(SalesTab::DetalladoProducto);
    int cantidad = 0, precio = 0;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].field == "CANTIDAD")
            cantidad = c;
        else if (columns[c].field == "PRECIO")
            precio = c;
    }
    return [cantidad, precio](const ReportTable& t, int row) {
        if (t.isNull(row, cantidad) || t.isNull(row, precio))
            return ReportTable::kNull;
        return t.cell(row, cantidad) * t.cell(row, precio);
    };
}

QString paymentSelect(const QStringList& amounts)
{
    return QString("SELECT %1, M.FECHA, M.DOCUMENTO, M.ENLACE, M.IDT, M.NOMBRECLIENTE, M.DOCUMENTOREF, %2 "
                   "FROM MOVIMIENTOPAGO P JOIN MOVIMIENTO M ON M.IDMOVIMIENTO = P.IDMOVIMIENTO "
                   "LEFT JOIN FORMAPAGO F ON F.IDFORMAPAGO = P.IDFORMAPAGO WHERE %3 "
                   "ORDER BY M.TRANSACCION, M.DOCUMENTO, M.FECHA, P.IDMOVIMIENTOPAGO")
        .arg(kKind, amounts.join(", "), kRange);
}

SalesQuery salesQuery(SalesTab tab)
{
    switch (tab) {
    case SalesTab::Detallado:
        return {QString("SELECT %1, M.FECHA, M.DOCUMENTO, M.ENLACE, V.NOMBRE, M.IDT, M.NOMBRECLIENTE, "
                        "M.OBSERVACIONES, M.DOCUMENTOREF, M.SUBTOTAL * %2, M.IMPUESTO * %2, M.TOTAL * %2 "
                        "FROM MOVIMIENTO M LEFT JOIN VENDEDOR V ON V.IDVENDEDOR = M.IDVENDEDOR WHERE %3 "
                        "ORDER BY M.DOCUMENTO, M.IDMOVIMIENTO")
                    .arg(kKind, kSign, kRange),
                {}};
    case SalesTab::DetalladoAP: {
        QStringList amounts;
        for (int group = 1; group <= 5; ++group)
            amounts << amountIf(QString("F.IDPAGO = %1").arg(group));
        return {paymentSelect(amounts), paymentTotal};
    }
    case SalesTab::DetalladoFP: {
        QStringList amounts;
        for (int form = 1; form <= 5; ++form)
            amounts << amountIf(QString("P.IDFORMAPAGO = %1").arg(form));
        amounts << amountIf("P.IDFORMAPAGO BETWEEN 1 AND 5");  // DEPOSITO repeats forms 1 to 5
        return {paymentSelect(amounts), paymentTotal};
    }
    case SalesTab::DetalladoProducto:
        return {QString("SELECT %1, M.FECHA, M.DOCUMENTO, M.ENLACE, D.CODIGO, D.DESCRIPCION, V.NOMBRE, M.IDT, "
                        "M.NOMBRECLIENTE, D.CANTIDAD * %2, D.PRECIO, D.DESCUENTO, A.VALOR, M.DOCUMENTOREF "
                        "FROM MOVIMIENTODETALLE D JOIN MOVIMIENTO M ON M.IDMOVIMIENTO = D.IDMOVIMIENTO "
                        "LEFT JOIN VENDEDOR V ON V.IDVENDEDOR = M.IDVENDEDOR "
                        "LEFT JOIN ARANCEL A ON A.IDARANCEL = D.IDARANCEL "
                        "WHERE %3 AND D.CANTIDAD > 0 AND D.PRECIO > 0 "
                        "ORDER BY M.DOCUMENTO, M.IDMOVIMIENTO, D.IDMOVIMIENTODETALLE")
                    .arg(kKind, kSign, kRange),
                subTotal()};
    }
    return {};
}

ReportColumns leadingColumns()
{
    return {ReportColumn::text("TRANSACCION", "Transaccion").hide(), ReportColumn::date("FECHA", "Fecha"),
            ReportColumn::text("DOCUMENTO", "Documento", 130), ReportColumn::text("ENLACE", "Enlace", 90)};
}

ReportColumns paymentColumns(const QStringList& amounts)
{
    ReportColumns c = leadingColumns();
    c << ReportColumn::text("CODIGOCLIENTE", "Codigo", 90) << ReportColumn::text("NOMBRECLIENTE", "Nombre Cliente", 180)
      << ReportColumn::text("DOCUMENTOREF", "Referencia", 120);
    for (const QString& caption : amounts)
        c << ReportColumn::money(caption.toUpper(), caption);
    c << ReportColumn::money("TOTAL", "Total");
    return c;
}

qint64 toUnits(const QVariant& value, int scale)
{
    if (value.isNull())
        return ReportTable::kNull;
    return std::llround(value.toDouble() * std::pow(10.0, scale));
}

void fillRow(const QSqlQuery& q, ReportTable& t, int row, int sqlColumns)
{
    for (int c = 0; c < sqlColumns; ++c) {
        const QVariant v = q.value(c);
        switch (t.column(c).type) {
        case ReportColumnType::Text:
            if (!v.isNull())
                t.setText(row, c, v.toString());
            break;
        case ReportColumnType::Date: t.setDate(row, c, v.toDate()); break;
        case ReportColumnType::Number: t.setNumber(row, c, toUnits(v, t.column(c).scale)); break;
        }
    }
}
}

VentasPorFactura::VentasPorFactura(const Database& db) : db_(db)
{
    for (SalesTab tab : kSalesTabs)
        tables_[index(tab)] = std::make_shared<ReportTable>(columns(tab));
}

SalesTabInfo VentasPorFactura::info(SalesTab tab)
{
    switch (tab) {
    case SalesTab::Detallado: return {"Detallado por Factura", "gdDetallado", "qryConsulta"};
    case SalesTab::DetalladoAP: return {"Detallado por Agrupador de Pago", "gdDetalladoAP", "qryConsultaFP"};
    case SalesTab::DetalladoProducto:
        return {"Detallado Por Producto SIN IMPUESTO", "gdDetalladoProducto", "qryConsultaPorProducto"};
    case SalesTab::DetalladoFP: return {"Detallado por Forma de Pago", "gdDetalladoFP", "qryDetalladoFP"};
    }
    return {};
}

ReportColumns VentasPorFactura::columns(SalesTab tab)
{
    switch (tab) {
    case SalesTab::Detallado: {
        ReportColumns c = leadingColumns();
        c << ReportColumn::text("VENDEDOR", "Vendedor", 110) << ReportColumn::text("CODIGOCLIENTE", "Codigo", 90)
          << ReportColumn::text("NOMBRECLIENTE", "Nombre Cliente", 180)
          << ReportColumn::text("OBSERVACIONES", "Observaciones", 140)
          << ReportColumn::text("DOCUMENTOREF", "Referencia", 120) << ReportColumn::money("SUBTOTAL", "Sub Total")
          << ReportColumn::money("IMPUESTO", "Impuesto") << ReportColumn::money("TOTAL", "Total");
        return c;
    }
    case SalesTab::DetalladoAP: return paymentColumns({"Efectivo", "Tarjeta", "Cheque", "Descuento", "Credito"});
    case SalesTab::DetalladoFP: return paymentColumns({"TCL", "TDL", "TCAMEX", "WEB", "CASH", "DEPOSITO"});
    case SalesTab::DetalladoProducto: {
        ReportColumns c = leadingColumns();
        c << ReportColumn::text("CODPRODUCTO", "CodProducto", 90)
          << ReportColumn::text("DESCPRODUCTO", "Desc Producto", 200) << ReportColumn::text("VENDEDOR", "Vendedor", 110)
          << ReportColumn::text("CODIGOCLIENTE", "CodCliente", 90)
          << ReportColumn::text("NOMBRECLIENTE", "Nombre Cliente", 180)
          << ReportColumn::number("CANTIDAD", "Cantidad", 3, "#,##0.000", false)
          << ReportColumn::number("PRECIO", "Precio", 4, "#,##0.000", false)
          << ReportColumn::number("DESCUENTO", "Descuento", 4, "#,##0.00", false)
          << ReportColumn::number("IMPUESTO", "Impuesto", 4, "#,##0.00", false)
          << ReportColumn::text("DOCUMENTOREF", "DoctoRef", 120)
          << ReportColumn::number("SUBTOTAL", "SubTotal", 7, "#,##0.00", true);
        return c;
    }
    }
    return {};
}

bool VentasPorFactura::tabShown(SalesTab tab, int flagFacturacionRapida)
{
    switch (tab) {
    case SalesTab::DetalladoAP: return flagFacturacionRapida != 1;
    case SalesTab::DetalladoFP: return flagFacturacionRapida == 1;
    default: return true;
    }
}

std::pair<QDate, QDate> VentasPorFactura::defaultRange(const QDate& today)
{
    return {QDate(today.year(), today.month(), 1), today};
}

void VentasPorFactura::obtenerDatos(const QDate& start, const QDate& end)
{
    if (!start.isValid() || !end.isValid())
        throw AppError("Ingrese la fecha inicial (Del) y la fecha final (Al) del rango.");
    const SalesTab order[] = {SalesTab::Detallado, SalesTab::DetalladoAP, SalesTab::DetalladoFP,
                              SalesTab::DetalladoProducto};
    for (size_t i = 0; i < std::size(order); ++i) {
        try {
            tables_[index(order[i])] = run(order[i], start, end);
        } catch (const AppError&) {
            // What a failed query and the ones after it showed belongs to another range.
            for (size_t j = i; j < std::size(order); ++j)
                tables_[index(order[j])] = std::make_shared<ReportTable>(columns(order[j]));
            throw;
        }
    }
}

std::shared_ptr<ReportTable> VentasPorFactura::run(SalesTab tab, const QDate& start, const QDate& end) const
{
    const SalesQuery query = salesQuery(tab);
    auto table = std::make_shared<ReportTable>(columns(tab));
    const int sqlColumns = table->columnCount() - (query.computed ? 1 : 0);
    QSqlQuery q = db_.exec(query.select, {start, end});
    while (q.next()) {
        const int row = table->appendRow();
        fillRow(q, *table, row, sqlColumns);
        if (query.computed)
            table->setNumber(row, sqlColumns, query.computed(*table, row));
    }
    return table;
}

#include "VentasPorFactura.h"

#include "Database.h"
#include "Errors.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {
const QStringList kKinds = {{}, "Factura", "Nota de Credito", "Nota de Debito"};

// A rate of ARANCEL (a double column) in units of 10^-scale.
qint64 toUnits(const QVariant& value, int scale)
{
    if (value.isNull())
        return ReportTable::kNull;
    return std::llround(value.toDouble() * std::pow(10.0, scale));
}

// An exact numeric column as whole units of 10^-scale: the server scales the stored integer,
// so no amount or quantity passes through a double on its way here.
QString unitsOf(const QString& column, int scale)
{
    return QString("CAST(%1 * 1%2 AS BIGINT)").arg(column, QString(scale, '0'));
}

qint64 units(const QSqlQuery& q, int c) { return q.isNull(c) ? ReportTable::kNull : q.value(c).toLongLong(); }

// The small tables the rows refer to, read whole and joined in memory: a join in the
// statement would look each one up again for every document or payment.
template <class Value>
QHash<int, Value> lookUp(const Database& db, const QString& sql)
{
    QHash<int, Value> values;
    for (QSqlQuery q = db.exec(sql); Database::next(q);)
        values.insert(q.value(0).toInt(), q.value(1).value<Value>());
    return values;
}

ReportColumns leadingColumns()
{
    return {ReportColumn::text("TRANSACCION", "Transaccion").hide(), ReportColumn::date("FECHA", "Fecha"),
            ReportColumn::text("DOCUMENTO", "Documento", 175), ReportColumn::text("ENLACE", "Enlace", 90)};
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

int columnOf(const ReportColumns& columns, const QString& field)
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            return c;
    return -1;
}

// The documents of the range, one row each in the order of their number, and what the
// payment and product tabs take from them. The lines and payments are read on their own
// and joined here: the server would otherwise send (and sort) every document's texts once
// per line, at the declared width of each text.
//
// Lines and payments are asked for by the span of the documents' keys, which the key's
// index answers at once; keys grow with time, so the span holds little else, and a line or
// payment of a document outside the range is left out here.
struct Documents {
    std::shared_ptr<ReportTable> table;
    std::vector<int> kind;  // TRANSACCION of each row
    qint64 firstKey = 0, lastKey = -1;
    int sign(int row) const { return kind[row] == 2 ? -1 : 1; }  // a credit note counts negative
    QVariantList keySpan() const { return {firstKey, lastKey}; }

    // The row of IDMOVIMIENTO `key`; -1 for a document of another day.
    int rowOf(qint64 key) const
    {
        if (!rowByOffset.empty())
            return key >= firstKey && key <= lastKey ? rowByOffset[key - firstKey] : -1;
        return rowByKey.value(key, -1);
    }
    void index(const std::vector<qint64>& keys);

private:
    // Each of the lines and payments asks: by the key's place in the span while the span is
    // not much wider than the range, by a hash when old keys stretch it.
    std::vector<int> rowByOffset;
    QHash<qint64, int> rowByKey;
};

void Documents::index(const std::vector<qint64>& keys)
{
    if (keys.empty())
        return;
    firstKey = *std::min_element(keys.begin(), keys.end());
    lastKey = *std::max_element(keys.begin(), keys.end());
    const qint64 rows = static_cast<qint64>(keys.size());
    if (lastKey - firstKey < 4 * rows + 4096) {
        rowByOffset.assign(lastKey - firstKey + 1, -1);
        for (int row = 0; row < rows; ++row)
            rowByOffset[keys[row] - firstKey] = row;
    } else {
        for (int row = 0; row < rows; ++row)
            rowByKey.insert(keys[row], row);
    }
}

// The order of `count` rows by the keys given, each key one value per row.
std::vector<int> orderBy(int count, const std::vector<std::vector<qint64>>& keys)
{
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const std::vector<qint64>& k : keys)
            if (k[a] != k[b])
                return k[a] < k[b];
        return a < b;
    });
    return rows;
}

template <class T>
std::vector<T> permuted(const std::vector<T>& values, const std::vector<int>& order)
{
    std::vector<T> out(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        out[i] = values[order[i]];
    return out;
}

Documents readDocuments(const Database& db, const QDate& start, const QDate& end)
{
    Documents d;
    d.table = std::make_shared<ReportTable>(VentasPorFactura::columns(SalesTab::Detallado));
    ReportTable& t = *d.table;
    std::vector<qint64> ids;
    const QHash<int, QString> sellers = lookUp<QString>(db, "SELECT IDVENDEDOR, NOMBRE FROM VENDEDOR");
    QHash<int, qint64> sellerCells;  // IDVENDEDOR -> its name's cell in this table
    constexpr int kSeller = 4;
    QSqlQuery q = db.exec("SELECT M.TRANSACCION, M.FECHA, M.DOCUMENTO, M.ENLACE, M.IDVENDEDOR, M.IDT, "
                          "M.NOMBRECLIENTE, M.OBSERVACIONES, M.DOCUMENTOREF, " +
                              unitsOf("M.SUBTOTAL", 4) + ", " + unitsOf("M.IMPUESTO", 4) + ", " +
                              unitsOf("M.TOTAL", 4) + ", M.IDMOVIMIENTO FROM MOVIMIENTO M WHERE M.FECHA BETWEEN ? AND ?",
                          {start, end});
    while (Database::next(q)) {
        const int row = t.appendRow();
        const int kind = q.value(0).toInt();
        d.kind.push_back(kind);
        ids.push_back(q.value(12).toLongLong());
        t.setText(row, 0, kKinds.value(kind));
        t.setDate(row, 1, q.value(1).toDate());
        for (int c = 2; c <= 8; ++c)
            if (c != kSeller && !q.isNull(c))
                t.setText(row, c, q.value(c).toString());
        if (const int seller = q.value(kSeller).toInt(); !q.isNull(kSeller) && sellers.contains(seller)) {
            auto cell = sellerCells.constFind(seller);
            if (cell == sellerCells.cend()) {
                t.setText(row, kSeller, sellers.value(seller));
                cell = sellerCells.insert(seller, t.cell(row, kSeller));
            }
            t.setCell(row, kSeller, cell.value());
        }
        for (int c = 9; c <= 11; ++c)
            if (const qint64 amount = units(q, c); amount != ReportTable::kNull)
                t.setNumber(row, c, amount * (kind == 2 ? -1 : 1));
    }
    const std::vector<int> order = orderBy(t.rowCount(), {t.sortKeys(2), ids});
    t.reorder(order);
    d.kind = permuted(d.kind, order);
    ids = permuted(ids, order);
    d.index(ids);
    return d;
}

// The documents' column a column of another tab takes its cells from (-1: the tab's own).
// A document's texts and date are its own; amounts of the same name (SUBTOTAL, TOTAL) are
// the tab's.
int documentColumnOf(const ReportColumn& column)
{
    static const ReportColumns documents = VentasPorFactura::columns(SalesTab::Detallado);
    return column.type == ReportColumnType::Number ? -1 : columnOf(documents, column.field);
}

// Copies the document's own columns into a row of another tab. The texts are shared with
// the documents' table, so a copied cell is a number and no text is looked up again.
class DocumentColumns {
public:
    DocumentColumns(const ReportTable& documents, ReportTable& to) : from_(documents), to_(to)
    {
        for (int c = 0; c < to.columnCount(); ++c)
            if (const int f = documentColumnOf(to.column(c)); f >= 0) {
                pairs_.push_back({f, c});
                if (to.column(c).type == ReportColumnType::Text)
                    to.shareTexts(c, documents, f);
            }
    }
    void copy(int document, int row)
    {
        for (const auto& [from, to] : pairs_)
            to_.setCell(row, to, from_.cell(document, from));
    }

private:
    const ReportTable& from_;
    ReportTable& to_;
    std::vector<std::pair<int, int>> pairs_;
};

struct Payment {
    int document;   // row of the documents table
    qint64 id;      // IDMOVIMIENTOPAGO
    int form;       // IDFORMAPAGO
    int group;      // FORMAPAGO.IDPAGO, 0 when the form is unknown
    qint64 amount;  // VALOR, negative for a credit note
};

// The payments of the range's documents, by kind, document and date (the document's
// order) and payment.
std::vector<Payment> readPayments(const Database& db, const Documents& d)
{
    std::vector<Payment> payments;
    const QHash<int, int> groups = lookUp<int>(db, "SELECT IDFORMAPAGO, IDPAGO FROM FORMAPAGO");
    QSqlQuery q = db.exec("SELECT P.IDMOVIMIENTO, P.IDMOVIMIENTOPAGO, P.IDFORMAPAGO, " + unitsOf("P.VALOR", 4) +
                              " FROM MOVIMIENTOPAGO P WHERE P.IDMOVIMIENTO BETWEEN ? AND ?",
                          d.keySpan());
    while (Database::next(q)) {
        const int document = d.rowOf(q.value(0).toLongLong());
        if (document < 0)
            continue;  // a document of another day
        const int form = q.value(2).toInt();
        const qint64 valor = q.isNull(3) ? 0 : q.value(3).toLongLong();
        payments.push_back({document, q.value(1).toLongLong(), form, groups.value(form), valor * d.sign(document)});
    }
    std::stable_sort(payments.begin(), payments.end(), [&](const Payment& a, const Payment& b) {
        return std::tuple(d.kind[a.document], a.document, a.id) < std::tuple(d.kind[b.document], b.document, b.id);
    });
    return payments;
}

// A payment tab: the amount goes to the column of its group (payment-group tab) or of its
// form (payment-form tab, where DEPOSITO repeats the forms 1 to 5); the rest hold 0.00.
std::shared_ptr<ReportTable> paymentTab(SalesTab tab, const Documents& d, const std::vector<Payment>& payments)
{
    auto table = std::make_shared<ReportTable>(VentasPorFactura::columns(tab));
    ReportTable& t = *table;
    DocumentColumns header(*d.table, t);
    const int first = columnOf(t.columns(), tab == SalesTab::DetalladoAP ? "EFECTIVO" : "TCL");
    const int total = t.columnCount() - 1;
    t.reserve(static_cast<int>(payments.size()));
    for (const Payment& p : payments) {
        const int row = t.appendRow();
        header.copy(p.document, row);
        for (int c = first; c < total; ++c)
            t.setNumber(row, c, 0);
        const int key = tab == SalesTab::DetalladoAP ? p.group : p.form;
        if (key >= 1 && key <= 5)
            t.setNumber(row, first + key - 1, p.amount);
        if (tab == SalesTab::DetalladoFP && key >= 1 && key <= 5)
            t.setNumber(row, first + 5, p.amount);
        qint64 sum = 0;
        for (int c = first; c < total; ++c)
            sum += t.cell(row, c);
        t.setNumber(row, total, sum);
    }
    return table;
}

// The sold lines (quantity and price above 0) of the range's documents, in the product
// tab's own columns, with the document and the line each belongs to.
struct Lines {
    std::shared_ptr<ReportTable> table;
    std::vector<int> documents;  // row of the documents' table
    std::vector<qint64> ids;     // IDMOVIMIENTODETALLE
};

Lines readLines(const Database& db, const Documents& d)
{
    QHash<int, qint64> rates;  // ARANCEL.VALOR by IDARANCEL
    for (QSqlQuery r = db.exec("SELECT IDARANCEL, VALOR FROM ARANCEL"); Database::next(r);)
        rates.insert(r.value(0).toInt(), toUnits(r.value(1), 4));
    ReportColumns own;
    for (const ReportColumn& c : VentasPorFactura::columns(SalesTab::DetalladoProducto))
        if (documentColumnOf(c) < 0)
            own << c;
    Lines lines{std::make_shared<ReportTable>(own), {}, {}};
    ReportTable& t = *lines.table;
    const int codigo = t.columnOf("CODPRODUCTO"), descripcion = t.columnOf("DESCPRODUCTO");
    const int cantidad = t.columnOf("CANTIDAD"), precio = t.columnOf("PRECIO"), descuento = t.columnOf("DESCUENTO");
    const int impuesto = t.columnOf("IMPUESTO"), subTotal = t.columnOf("SUBTOTAL");
    QSqlQuery q = db.exec("SELECT D.IDMOVIMIENTO, D.IDMOVIMIENTODETALLE, D.CODIGO, D.DESCRIPCION, " +
                              unitsOf("D.CANTIDAD", 3) + ", " + unitsOf("D.PRECIO", 4) + ", " +
                              unitsOf("D.DESCUENTO", 4) +
                              ", D.IDARANCEL FROM MOVIMIENTODETALLE D "
                              "WHERE D.IDMOVIMIENTO BETWEEN ? AND ? AND D.CANTIDAD > 0 AND D.PRECIO > 0",
                          d.keySpan());
    while (Database::next(q)) {
        const int document = d.rowOf(q.value(0).toLongLong());
        if (document < 0)
            continue;  // a document of another day
        const int row = t.appendRow();
        lines.documents.push_back(document);
        lines.ids.push_back(q.value(1).toLongLong());
        if (!q.isNull(2))
            t.setText(row, codigo, q.value(2).toString());
        t.setText(row, descripcion, q.value(3).toString());
        const qint64 quantity = units(q, 4) * d.sign(document), price = units(q, 5);
        t.setNumber(row, cantidad, quantity);
        t.setNumber(row, precio, price);
        t.setNumber(row, descuento, units(q, 6));
        t.setNumber(row, impuesto, q.isNull(7) ? ReportTable::kNull : rates.value(q.value(7).toInt(), ReportTable::kNull));
        // SubTotal = Cantidad x Precio, exact: thousandths times ten-thousandths.
        t.setNumber(row, subTotal, quantity * price);
    }
    return lines;
}

// The product tab: the lines in the order of their document and line, beside the
// documents' own columns. It is made column by column, its texts shared with both tables.
std::shared_ptr<ReportTable> productTab(const Lines& lines, const Documents& d)
{
    std::vector<int> order(lines.ids.size());
    std::iota(order.begin(), order.end(), 0);
    const auto byDocumentAndLine = [&](int a, int b) {
        return std::pair(lines.documents[a], lines.ids[a]) < std::pair(lines.documents[b], lines.ids[b]);
    };
    if (!std::is_sorted(order.begin(), order.end(), byDocumentAndLine))
        std::stable_sort(order.begin(), order.end(), byDocumentAndLine);
    std::vector<int> documents(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        documents[i] = lines.documents[order[i]];

    auto table = std::make_shared<ReportTable>(VentasPorFactura::columns(SalesTab::DetalladoProducto));
    ReportTable& t = *table;
    const ReportTable& own = *lines.table;
    for (int c = 0; c < t.columnCount(); ++c) {
        if (const int f = documentColumnOf(t.column(c)); f >= 0)
            t.gather(c, *d.table, f, documents);
        else
            t.gather(c, own, own.columnOf(t.column(c).field), order);
    }
    return table;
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

namespace {
// The empty ends of the range, named as the window labels them.
QString missingDates(const QDate& start, const QDate& end)
{
    QStringList missing;
    if (!start.isValid())
        missing << "la fecha inicial (Del)";
    if (!end.isValid())
        missing << "la fecha final (Al)";
    return missing.join(" y ");
}
}

void VentasPorFactura::obtenerDatos(const QDate& start, const QDate& end)
{
    if (const QString missing = missingDates(start, end); !missing.isEmpty())
        throw AppError("Ingrese " + missing + " del rango.");
    for (SalesTab tab : kSalesTabs)  // what was shown belongs to another range
        tables_[index(tab)] = std::make_shared<ReportTable>(columns(tab));
    const Documents documents = readDocuments(db_, start, end);
    tables_[index(SalesTab::Detallado)] = documents.table;
    const std::vector<Payment> payments = readPayments(db_, documents);
    tables_[index(SalesTab::DetalladoAP)] = paymentTab(SalesTab::DetalladoAP, documents, payments);
    tables_[index(SalesTab::DetalladoFP)] = paymentTab(SalesTab::DetalladoFP, documents, payments);
    tables_[index(SalesTab::DetalladoProducto)] = productTab(readLines(db_, documents), documents);
}

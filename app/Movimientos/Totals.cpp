// qryImpuesto: the header's totals from its stored lines. The sums are made here on
// exact decimals: the tax rate is a floating-point column, and the wide products of
// price, quantity and discount overflow the server's arithmetic.
#include "DocumentTotals.h"
#include "MovimientoModel.h"

#include "TdmGeneral.h"

QVector<TaxedLine> MovimientoModel::storedTaxedLines(const QVariant& exceptLine) const
{
    QSqlQuery q = dm_.DbPrincipal.exec(
        "SELECT CAST(D.PRECIO AS VARCHAR(40)), CAST(D.CANTIDAD AS VARCHAR(40)), CAST(D.DESCUENTO AS VARCHAR(40)), "
        "A.VALOR FROM MOVIMIENTODETALLE D JOIN ARANCEL A ON A.IDARANCEL = D.IDARANCEL "
        "WHERE D.IDMOVIMIENTO = ? AND D.IDMOVIMIENTODETALLE IS DISTINCT FROM ?",
        {tbMovimiento.value("IDMOVIMIENTO"), exceptLine});
    QVector<TaxedLine> lines;
    auto money = [&q](int column) { return Money::parse(q.value(column).toString()).value_or(Money()); };
    while (Database::next(q))
        lines.push_back({money(0), money(1), money(2), Decimal::fromBinary(q.value(3).toDouble())});
    return lines;
}

void MovimientoModel::recomputeTotals()
{
    if (!tbMovimiento.isEditing())
        return;
    // A failed read leaves the last good totals in place; the error reaches the operator.
    const DocumentTotals t = documentTotals(storedTaxedLines(QVariant()));
    tbMovimiento.setValue("SUBTOTAL", QVariant::fromValue(t.subtotal));
    tbMovimiento.setValue("IMPUESTO", QVariant::fromValue(t.impuesto));
    tbMovimiento.setValue("TOTAL", QVariant::fromValue(t.total));
}

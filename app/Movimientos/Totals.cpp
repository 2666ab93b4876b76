// qryImpuesto: the header's totals from its stored lines, grouped by tax rate.
#include "MovimientoModel.h"

#include "TdmGeneral.h"

void MovimientoModel::recomputeTotals()
{
    if (!tbMovimiento.isEditing())
        return;
    // Only this header's lines: two kinds in capture at once must not share one total.
    QSqlQuery q = dm_.DbPrincipal.exec(
        "SELECT CAST(SUM(ROUND(ROUND(D.PRECIO * D.CANTIDAD, 2) * (100 - D.DESCUENTO) / 100, 2)) AS VARCHAR(40)), "
        "CAST(ROUND(A.VALOR / 100 * SUM(ROUND(ROUND(D.PRECIO * D.CANTIDAD, 2) * (100 - D.DESCUENTO) / 100, 2)), 2) "
        "AS VARCHAR(40)) "
        "FROM MOVIMIENTODETALLE D JOIN ARANCEL A ON A.IDARANCEL = D.IDARANCEL "
        "WHERE D.IDMOVIMIENTO = ? GROUP BY A.VALOR",
        {tbMovimiento.value("IDMOVIMIENTO")});
    Money subtotal;
    Money impuesto;
    while (q.next()) {
        subtotal += Money::parse(q.value(0).toString()).value_or(Money());
        impuesto += Money::fromLongDouble(q.value(1).toString().toDouble());
    }
    tbMovimiento.setValue("SUBTOTAL", QVariant::fromValue(subtotal));
    tbMovimiento.setValue("IMPUESTO", QVariant::fromValue(impuesto));
    tbMovimiento.setValue("TOTAL", QVariant::fromValue(subtotal + impuesto));
}

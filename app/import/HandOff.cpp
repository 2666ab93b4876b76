#include "HandOff.h"

#include "ConversionRules.h"
#include "MovimientoModel.h"
#include "TdmGeneral.h"

namespace {
MovimientoModel::Line typedLine(const ImportedLine& l, const QVector<TaxRate>& rates)
{
    const int idArancel = l.idArancel ? *l.idArancel : taxCodeForRate(rates, l.taxRate);
    return {l.codigo, l.descripcion, QVariant::fromValue(l.cantidad), QVariant::fromValue(l.precio), idArancel,
            QVariant::fromValue(l.descuento)};
}
}

void fillTransaction(MovimientoModel& model, const ImportedDocument& doc)
{
    Dataset& h = model.tbMovimiento;
    for (const auto& [column, value] : doc.header)
        h.setValue(column, value);
    if (doc.seller)
        h.setValue("IDVENDEDOR", sellerId(model.dm(), *doc.seller));
    if (!doc.userNote.isEmpty())
        model.lblUsuario = doc.userNote;
    model.enterLinesGrid();
    const QVector<TaxRate> rates = readTaxRates(model.dm().DbPrincipal);
    for (const ImportedLine& line : doc.lines)
        model.appendLine(typedLine(line, rates));
    model.settlePendingLine();
    if (!doc.payments)
        return;
    for (const ImportedPayment& p : doc.payments(h.money("TOTAL")))
        model.appendPayment(p.idFormaPago, p.valor, p.observacion);
}

/*
 * Turns an ImportedDocument into the window's transaction. It sets the header columns, then the
 * seller and the user note, then each line through the model's line rules. Last come the payments,
 * which doc.payments sizes from the stored TOTAL.
 */
#include "HandOff.h"

#include "ConversionRules.h"
#include "Errors.h"
#include "MovimientoModel.h"
#include "TdmGeneral.h"

namespace {
MovimientoModel::Line typedLine(const ImportedLine& l, const QVector<TaxRate>& rates)
{
    // An explicit tariff code wins. Otherwise the line's tax rate is mapped to a code using the
    // rates read once per document.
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
    // TOTAL is read after settlePendingLine, so the amount passed to doc.payments includes every
    // line.
    const QVector<ImportedPayment> payments = doc.payments(h.money("TOTAL"));
    // This throws after the lines are stored. startDocument then drops the half-filled
    // transaction.
    if (model.quickInvoicing() && payments.size() > 1)
        throw AppError(QString("Con facturacion rapida (EMPRESA.FLAGFACTURACIONRAPIDA = 1) un documento lleva un solo "
                               "pago y este trae %1. Desactive \"Autocompletar datos en Mov. de FV/NC\" en Empresa "
                               "para imprimirlo.")
                           .arg(payments.size()));
    for (const ImportedPayment& p : payments)
        model.appendPayment(p.idFormaPago, p.valor, p.observacion);
}

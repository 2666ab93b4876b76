// Rules of the transaction payments (MOVIMIENTOPAGO).
#include "MovimientoModel.h"

#include "Notifier.h"
#include "Rounding.h"
#include "TdmGeneral.h"

#include <algorithm>

// Each hook refuses with EAbort when the header is not this model's capture, so payments only
// change while a capture is held; posts and deletes also check that the capture is still stored at
// the server.
void MovimientoModel::installPaymentRules()
{
    Dataset& p = tbMovimientoPago;
    p.setFieldCaption("IDFORMAPAGO", "Forma de Pago");
    p.setFieldCaption("OBSERVACION", "Observacion");
    p.setFieldCaption("VALOR", "Valor");
    p.setFieldLength("DOCUMENTO", 50);
    p.setFieldLength("OBSERVACION", 500);
    p.beforeInsert = [this](Dataset& d) {
        // With quick invoicing a transaction has one payment: an insert is refused as soon as a
        // row is loaded or one is stored, e.g. one stored payment gives storedPaymentCount() 1 and
        // EAbort.
        if (!headerInCapture() || (quick_ && (d.recordCount() > 0 || storedPaymentCount() > 0)))
            throw EAbort();
    };
    auto onlyInCapture = [this](Dataset&) {
        if (!headerInCapture())
            throw EAbort();
    };
    p.beforeEdit = onlyInCapture;
    p.beforeDelete = [this, onlyInCapture](Dataset& d) {
        onlyInCapture(d);
        requireCaptureStillStored();
    };
    // Moving off a new payment row with nothing typed cancels it, so no empty payment is ever
    // posted by scrolling.
    p.beforeScroll = [this](Dataset& d) {
        if (currentRowBlank(Grid::Payments))
            d.cancel();
    };

    p.onNewRecord = [this](Dataset& d) {
        d.setValue("IDMOVIMIENTO", tbMovimiento.value("IDMOVIMIENTO"));
        // The key is taken from the generator when the row is created, before it is posted.
        d.setValue("IDMOVIMIENTOPAGO", dm_.nextGeneratorKey("MOVIMIENTOPAGO"));
        d.setValue("DOCUMENTO", "");
        d.setValue("OBSERVACION", "");
        d.setValue("VALOR", 0);
    };
    // Cash with change: ask what the customer handed over and note the change.
    p.setFieldChangeHandler("IDFORMAPAGO", [this](Dataset& d) {
        // Only cash (form 1), on interface kind 0, with change enabled and no payment stored yet,
        // asks for the amount received.
        if (d.integer("IDFORMAPAGO") != 1 || tipoInterfaz_ != 0 || !vuelto_ || storedPaymentCount() > 0)
            return;
        const std::optional<QString> answer =
            notifier().input("Ingrese total recibido por el cliente.", "Total Recibido", "0.00");
        if (!answer)
            return;
        const std::optional<Money> received = Money::parse(QString(*answer).remove(','));
        if (!received)
            throw AppError(QString("'%1' no es un numero valido para el Total Recibido.").arg(*answer));
        // A cancelled dialog or a zero or negative amount leaves the row as typed, with VALOR 0
        // from onNewRecord.
        if (*received <= Money())
            return;
        // Cash pays at most what was handed over: the rest is still owed (another payment), and
        // a short amount never passes for the whole total.
        const Money paid = std::min(*received, tbMovimiento.money("TOTAL"));
        d.setValue("OBSERVACION",
                   "RECIBIDO:  " + received->format(2) + ".  VUELTO:  " + (*received - paid).format(2));
        d.setValue("VALOR", QVariant::fromValue(paid));
        d.post();
    });
    p.beforePost = [this](Dataset& d) {
        requireCaptureStillStored();
        // Rounding half-up to 2 decimals comes before the check, so 0.004 becomes 0.00 and is
        // refused; with quick invoicing a zero payment passes, as ensureQuickPayment posts one.
        d.setValue("VALOR", QVariant::fromValue(RoundHalfUp(2, d.money("VALOR"))));
        if (d.money("VALOR") <= Money() && !quick_) {
            notifier().message("ERROR: Valor no puede ser menor o igual que cero.", Notifier::Kind::Error);
            throw EAbort();
        }
    };
    // Deleting the quick-invoicing payment brings back a fresh cash payment.
    p.afterDelete = [this](Dataset&) { ensureQuickPayment(); };
}

void MovimientoModel::ensureQuickPayment()
{
    // A header still being inserted has no stored key for the payment to point to, so nothing is
    // appended until it is stored.
    if (!quick_ || !headerInCapture() || tbMovimiento.state() == Dataset::State::Insert)
        return;
    if (storedPaymentCount() > 0 || tbMovimientoPago.isEditing())
        return;
    // The row gets VALOR 0 from onNewRecord and form 1 (cash); beforePost accepts the zero only
    // because quick_ is set.
    tbMovimientoPago.append();
    tbMovimientoPago.setValue("IDFORMAPAGO", 1);
    tbMovimientoPago.post();
}

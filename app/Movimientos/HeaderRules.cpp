// Rules of the transaction header (MOVIMIENTO).
#include "MovimientoModel.h"

#include "Notifier.h"
#include "TdmGeneral.h"
#include "WaitService.h"

// Installs the header's field lengths and hooks on tbMovimiento; the hooks refuse an operation by
// throwing EAbort.
void MovimientoModel::installHeaderRules()
{
    Dataset& h = tbMovimiento;
    h.setFieldCaption("TRANSACCION", "Transaccion");
    h.setFieldCaption("NOMBRECLIENTE", "Nombre");
    // What the header keeps of its texts, typed or imported alike: the customer's
    // identification and name then fit the customer master and the printers.
    static const std::pair<const char*, int> lengths[] = {
        {"IDT", 50},          {"NOMBRECLIENTE", 100}, {"DIRECCION", 200}, {"OBSERVACIONES", 100}, {"TELEFONO", 100},
        {"SERIEREF", 13},     {"DOCUMENTOREF", 100},  {"PIEPAG1", 50},    {"PIEPAG2", 50},        {"PIEPAG3", 100},
        {"PIEPAG4", 100},     {"PIEPAG5", 100},       {"PIEPAG6", 100},   {"ENLACE", 25}};
    for (const auto& [field, length] : lengths)
        h.setFieldLength(field, length);

    // Each new header starts as an in-process capture of this desk, with key max+1, today's date,
    // the generic customer "C/F" and zeroed amounts; the reference fields are enabled until the
    // kind rules decide.
    h.onNewRecord = [this](Dataset& d) {
        d.setValue("IDMOVIMIENTO", nextHeaderKey());
        d.setValue("FECHA", waitService().today());
        d.setValue("DOCUMENTO", kEnProceso);
        d.setValue("PUESTO", desk_);
        d.setValue("IDT", "C/F");
        d.setValue("IDVENDEDOR", 0);
        for (const char* amount : {"SUBTOTAL", "DESCUENTO", "IMPUESTO", "TOTAL"})
            d.setValue(amount, 0);
        d.setValue("FLAGIMPRESO", 0);
        for (const char* text : {"NOMBRECLIENTE", "DOCUMENTOREF", "OBSERVACIONES", "ENLACE", "SERIEREF", "TELEFONO",
                                 "CLIENTEALIAS", "CLIENTETELEFONO", "CONDICIONVENTA"})
            d.setValue(text, "");
        referenceEnabled_ = true;
        emit referenceFieldsChanged(true);
    };
    // An empty text is no customer name.
    h.beforePost = [this](Dataset& d) {
        // The print stores its number in the capture it read, checked at the server then.
        if (d.text("DOCUMENTO") == kEnProceso)
            requireCaptureStillStored();
        if (d.text("NOMBRECLIENTE").trimmed().isEmpty())
            d.setValue("NOMBRECLIENTE", QVariant());
    };
    // Another desk that stored the same key first: take the next one.
    h.onKeyConflict = [this](Dataset& d, const DbError& e) {
        // Only a clash on the primary key is retried with a fresh max+1; any other constraint
        // returns false.
        if (e.constraint() != "PK_MOVIMIENTO")
            return false;
        d.setValue("IDMOVIMIENTO", nextHeaderKey());
        return true;
    };
    // A printed transaction is read-only, and another desk's capture is that desk's.
    auto refuseUnlessOwnCapture = [this](Dataset&) {
        // headerInCapture is false for printed rows, for other desks' captures and for captures
        // this model does not hold, so this one check covers all of them.
        if (!headerInCapture()) {
            notifier().message(QString::fromUtf8("¡Operación no permitida!"), Notifier::Kind::Error);
            throw EAbort();
        }
    };
    h.beforeEdit = refuseUnlessOwnCapture;
    h.beforeDelete = refuseUnlessOwnCapture;
    // Cancelling the header also cancels pending line, payment and customer edits.
    h.beforeCancel = [this](Dataset&) {
        tbMovimientoDetalle.cancel();
        tbMovimientoPago.cancel();
        dm_.tbCliente->cancel();
    };
    // Once a capture of this desk is stored, holdCapture records it as held, so headerInCapture
    // keeps accepting it after the header stops being an insert.
    h.afterPost = [this](Dataset& d) {
        if (d.text("DOCUMENTO") == kEnProceso && d.text("PUESTO") == desk_)
            holdCapture(d.value("IDMOVIMIENTO").toLongLong());
        ensureQuickPayment();
    };
    h.afterDelete = [this](Dataset&) { ensureQuickPayment(); };

    // Changing the kind clears the reference fields that do not apply to it and turns them on or
    // off.
    h.setFieldChangeHandler("TRANSACCION", [this](Dataset&) { applyKindRules(); });
    // A known identification fills name, address and phone from the first match, and the business
    // name is used instead of the name when it is not blank; an unknown identification leaves the
    // fields as typed.
    h.setFieldChangeHandler("IDT", [this](Dataset& d) {
        QSqlQuery q = dm_.DbPrincipal.exec(
            "SELECT FIRST 1 NOMBRE, RAZONSOCIAL, DIRECCION, TELEFONO FROM CLIENTE WHERE IDT = ?", {d.value("IDT")});
        if (!Database::next(q))
            return;
        const QString razon = q.value(1).toString();
        d.setValue("NOMBRECLIENTE", razon.trimmed().isEmpty() ? q.value(0).toString() : razon);
        d.setValue("DIRECCION", q.value(2).isNull() ? QString("") : q.value(2).toString());
        d.setValue("TELEFONO", q.value(3).isNull() ? QString("") : q.value(3).toString());
    });
    // Refuses a link already used by another transaction. With tipoInterfaz_ 5 the check is
    // skipped, and with 12 only transactions of the same kind count, so there one link may appear
    // once per kind.
    h.setFieldValidator("ENLACE", [this](Dataset& d, const QVariant& enlace) {
        if (enlace.toString().isEmpty() || tipoInterfaz_ == 5)
            return;
        // IDMOVIMIENTO <> ? keeps the row itself from counting when it is posted again.
        QString sql = "SELECT COUNT(*) FROM MOVIMIENTO WHERE ENLACE = ? AND IDMOVIMIENTO <> ?";
        QVariantList params = {enlace, d.value("IDMOVIMIENTO")};
        if (tipoInterfaz_ == 12) {
            sql += " AND TRANSACCION = ?";
            params << d.value("TRANSACCION");
        }
        if (dm_.DbPrincipal.scalar(sql, params).toInt() > 0) {
            notifier().message("Error: Documento ya importado", Notifier::Kind::Error);
            throw EAbort();
        }
    });
}

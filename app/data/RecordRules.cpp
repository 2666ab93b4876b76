// The rules the shared master tables apply to every window that edits them.
#include "TdmGeneral.h"

#include "Notifier.h"
#include "PasswordHash.h"
#include "Settings.h"

#include <QHash>

namespace {
void refuseSilently(Dataset&) { throw EAbort(); }

bool isPrimaryKeyConflict(const Dataset& d, const DbError& e)
{
    return e.constraint() == "PK_" + d.info().table;
}
}

void TdmGeneral::installRecordRules()
{
    installEmpresaRules();
    installDeleteRefusals();
    tbPago->beforeInsert = refuseSilently;
    tbArancel->beforeDelete = refuseSilently;
    for (Dataset* table : {tbFormaPago, tbClasificacionCliente, tbArancel, tbCliente, tbAgrupador, tbVendedor,
                           tbProducto})
        installNewKeyRule(table);
    // A name or description typed and then cleared is as missing as one never typed.
    for (Dataset* table : {tbFormaPago, tbClasificacionCliente, tbArancel, tbCliente, tbAgrupador, tbSubAgrupador,
                           tbVendedor, tbProducto})
        table->blankEntryIsMissing = true;

    // Look-ups by code take the first product: a second product with the same code would
    // never be found.
    tbProducto->beforePost = [this](Dataset& d) {
        const QString code = d.text("CODIGO").trimmed();
        if (code.isEmpty())
            return;
        const int others = DbPrincipal
                               .scalar("SELECT COUNT(*) FROM PRODUCTO WHERE CODIGO = ? AND IDPRODUCTO <> ?",
                                       {code, d.value("IDPRODUCTO")})
                               .toInt();
        if (others > 0)
            throw FieldError("CODIGO", QString("ERROR: Ya existe un producto con el Codigo %1. Corrija el campo "
                                               "Codigo.")
                                           .arg(code));
    };
    tbSubAgrupador->onNewRecord = [this](Dataset& d) {
        d.setValue("IDSUBAGRUPADOR",
                   DbPrincipal.scalar("Select Max(idSubAgrupador) Maximo From SubAgrupador").toLongLong() + 1);
        d.setValue("IDAGRUPADOR", tbAgrupador->value("IDAGRUPADOR"));
    };
    tbSubAgrupador->onKeyConflict = [this](Dataset& d, const DbError& e) {
        if (!isPrimaryKeyConflict(d, e))
            return false;
        d.setValue("IDSUBAGRUPADOR",
                   DbPrincipal.scalar("Select Max(idSubAgrupador) Maximo From SubAgrupador").toLongLong() + 1);
        return true;
    };
}

void TdmGeneral::installNewKeyRule(Dataset* table)
{
    const QString keyColumn = "ID" + table->stem().toUpper();
    table->onNewRecord = [this, keyColumn](Dataset& d) {
        d.setValue(keyColumn, nextMasterKey(d.stem()));
        const QString stem = d.stem();
        if (stem == "Arancel")
            throw EAbort();
        if (stem == "Vendedor")
            d.setValue("COMISION", 0);
        if (stem == "Cliente")
            d.setValue("IDCLASIFICACIONCLIENTE", 1);  // the class customers added when printing get too
        if (stem == "Producto") {
            d.setValue("IDAGRUPADOR", 0);
            d.setValue("IDSUBAGRUPADOR", 0);
            d.setValue("PRECIO", 0);
            d.setValue("COSTO", 0);
            d.setValue("FLAGPRODUCTO", 1);
            d.setValue("IDARANCEL", 2);
        }
    };
    // Two desks that read the same maximum: the second insert takes the next free key.
    table->onKeyConflict = [this, keyColumn](Dataset& d, const DbError& e) {
        if (!isPrimaryKeyConflict(d, e))
            return false;
        d.setValue(keyColumn, nextMasterKey(d.stem()));
        return true;
    };
}

// Rows the program itself relies on, and rows stored documents point to, stay.
void TdmGeneral::installDeleteRefusals()
{
    tbVendedor->beforeDelete = [](Dataset& d) {
        // Every new transaction starts with seller 0, and a seller's documents keep pointing to it.
        if (d.integer("IDVENDEDOR") == 0)
            throw AppError(QString("ERROR: El vendedor %1 no se puede eliminar: todo movimiento nuevo empieza "
                                   "con este vendedor.")
                               .arg(d.text("NOMBRE")));
        throw AppError("ERROR: Los vendedores no se pueden eliminar; solo se agregan al final de la lista.");
    };
    tbFormaPago->beforeDelete = [this](Dataset& d) {
        // Cash is what the change question and quick invoicing use; the importers assign the others.
        static const QHash<qlonglong, QString> roles = {
            {1, "efectivo"}, {2, "tarjeta"}, {7, "cheque"}, {10, "credito"}};
        const qlonglong id = d.integer("IDFORMAPAGO");
        if (roles.contains(id))
            throw AppError(QString("ERROR: La forma de pago %1 es la de %2 que usa el sistema y no se puede "
                                   "eliminar.")
                               .arg(d.text("DESCRIPCION"), roles.value(id)));
        if (DbPrincipal.scalar("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDFORMAPAGO = ?", {id}).toInt() > 0)
            throw AppError(QString("ERROR: La forma de pago %1 tiene pagos registrados y no se puede eliminar.")
                               .arg(d.text("DESCRIPCION")));
    };
    tbCliente->beforeDelete = [this](Dataset& d) {
        // Documents name their customer by key or, printed ones too, only by identification.
        const int documents = DbPrincipal
                                  .scalar("SELECT COUNT(*) FROM MOVIMIENTO WHERE IDCLIENTE = ? OR IDT = ?",
                                          {d.value("IDCLIENTE"), d.value("IDT")})
                                  .toInt();
        if (documents > 0)
            throw AppError("ERROR: El cliente tiene movimientos registrados y no se puede eliminar.");
    };
}

void TdmGeneral::installEmpresaRules()
{
    tbEmpresa->beforeInsert = refuseSilently;
    tbEmpresa->beforeDelete = refuseSilently;
    tbEmpresa->afterEdit = [](Dataset& d) { d.setValue("CLAVEACCESO2", QVariant()); };
    tbEmpresa->beforePost = [](Dataset& d) {
        const QString stored = d.oldValue("CLAVEACCESO").toString();
        const QString typed = d.text("CLAVEACCESO2");
        if (!secretMatches(typed, stored)) {
            notifier().message("ERROR: Clave invalida", Notifier::Kind::Error);
            throw EAbort();
        }
        // A new password typed into CLAVEACCESO, or an old clear one, is kept only as a hash.
        const QString now = d.text("CLAVEACCESO");
        if (!now.isEmpty() && !isSecretHash(now))
            d.setValue("CLAVEACCESO", hashSecret(now));
        d.setValue("CLAVEACCESO2", QVariant());
    };
    tbEmpresa->setFieldChangeHandler("FLAGTRESDECIMALES", [this](Dataset& d) {
        if (flagGuard_)
            return;
        const std::optional<QString> code =
            notifier().input("Codigo de servicio", "Ingrese el codigo de servicio para cambiar los decimales", {}, true);
        if (code && secretMatches(*code, settings().serviceCodeHash()))
            return;
        flagGuard_ = true;
        d.setValue("FLAGTRESDECIMALES", d.integer("FLAGTRESDECIMALES") == 1 ? 0 : 1);
        flagGuard_ = false;
    });
}

/*
 * Runs a look-up: execute() builds a ConsultaQuery from the joined statement lines and the bound
 * params, hands it to the current presenter, and turns the returned row index into the key value
 * plus a map from column name to value for that row. The presenter is one process-wide function
 * that starts as the modal TConsultaIBXfrm dialog and can be swapped through setConsultaPresenter.
 * The three factory functions build ready look-ups over the main database, each with its own
 * statement, title and key column.
 */
#include "TConsultaIBX.h"

#include "Notifier.h"
#include "TConsultaIBXfrm.h"
#include "TdmGeneral.h"

namespace {
// The dialog works on the caller's query, so the filtering it applies and the row it reports refer
// to the same rows that execute() reads afterwards. A dialog closed without Aceptar gives nothing.
std::optional<int> showDialog(ConsultaQuery& query, const QString& titulo, QWidget* parent)
{
    TConsultaIBXfrm dialog(query, titulo, parent);
    dialog.exec();
    if (!dialog.Acepta)
        return std::nullopt;
    return dialog.selectedRow();
}

ConsultaPresenter& presenter()
{
    // A function-local static, so the default is in place on first use and a single presenter
    // serves every look-up.
    static ConsultaPresenter current = showDialog;
    return current;
}
}

ConsultaPresenter setConsultaPresenter(ConsultaPresenter p)
{
    ConsultaPresenter previous = presenter();
    // An empty function is not stored: it restores the dialog, so presenter() never holds an empty
    // function. The old presenter is returned so a caller can put it back.
    presenter() = p ? std::move(p) : ConsultaPresenter(showDialog);
    return previous;
}

TConsultaIBX::TConsultaIBX(const Database& dataBase, const QStringList& sql, const QString& titulo,
                           const QString& key)
    : SQL(sql), Titulo(titulo), keyField(key), dataBase_(dataBase)
{
}

std::optional<QVariant> TConsultaIBX::execute(QWidget* parent)
{
    // Both are reset first, so after a cancelled or failed run FieldByName gives invalid values
    // rather than those of an earlier row.
    Acepta = false;
    chosen_.clear();
    try {
        ConsultaQuery query(dataBase_, SQL.join('\n'), params);
        const std::optional<int> row = presenter()(query, Titulo, parent);
        if (!row)
            return std::nullopt;
        Acepta = true;
        for (const ConsultaColumn& c : query.columns())
            chosen_.insert(c.name.toUpper(), query.value(*row, c.name));
        // Without keyField the last column is the key. For consCliente that would also be
        // "idCliente", which is its last column.
        const int keyColumn = keyField.isEmpty() ? static_cast<int>(query.columns().size()) - 1
                                                 : query.columnIndex(keyField);
        return query.value(*row, keyColumn);
    } catch (const AppError& e) {
        notifier().message(e.message(), Notifier::Kind::Error);
        return std::nullopt;
    }
}

QVariant TConsultaIBX::FieldByName(const QString& name) const { return chosen_.value(name.toUpper()); }

// The key is the internal idCliente, not the "Codigo" column shown first.
TConsultaIBX consCliente()
{
    return TConsultaIBX(dmGeneral()->DbPrincipal,
                        {R"(SELECT C.IDT AS "Codigo", C.NOMBRE AS "Nombre", C.RAZONSOCIAL AS "RazonSocial",)",
                         R"(  K.DESCRIPCION AS "Clasificacion", C.EMAIL AS "Email", C.IDCLIENTE AS "idCliente")",
                         "FROM CLIENTE C",
                         // Every customer is offered, also one stored without a class.
                         "LEFT JOIN CLASIFICACIONCLIENTE K ON K.IDCLASIFICACIONCLIENTE = C.IDCLASIFICACIONCLIENTE",
                         "ORDER BY C.IDT"},
                        "Consulta de Clientes", "idCliente");
}

TConsultaIBX consProducto()
{
    return TConsultaIBX(dmGeneral()->DbPrincipal,
                        {R"(SELECT P.CODIGO AS "Codigo", P.DESCRIPCION AS "Descripcion", A.DESCRIPCION AS "Agrupador",)",
                         R"(  S.DESCRIPCION AS "SuAgrupador", P.PRECIO AS "Precio", P.IDPRODUCTO AS "idProducto")",
                         "FROM PRODUCTO P",
                         "LEFT JOIN AGRUPADOR A ON A.IDAGRUPADOR = P.IDAGRUPADOR",
                         "LEFT JOIN SUBAGRUPADOR S ON S.IDSUBAGRUPADOR = P.IDSUBAGRUPADOR",
                         "ORDER BY P.CODIGO"},
                        "Consulta de Productos/Servicios", "idProducto");
}

TConsultaIBX consMovimiento()
{
    // An empty title makes the dialog show "Consulta". The CASE turns transaction codes 1, 2 and 3
    // into names and any other code into empty text, and the rows come newest first.
    return TConsultaIBX(dmGeneral()->DbPrincipal,
                        {R"(SELECT M.NOMBRECLIENTE AS "NombreCliente",)",
                         R"(  CAST(CASE M.TRANSACCION WHEN 1 THEN 'Factura' WHEN 2 THEN 'Nota de Credito')",
                         R"(    WHEN 3 THEN 'Nota De Debito' ELSE '' END AS VARCHAR(20)) AS "Transaccion",)",
                         R"(  M.DOCUMENTO AS "Documento", M.ENLACE AS "Enlace", M.FECHA AS "Fecha",)",
                         R"(  M.IDT AS "Cliente", M.IDMOVIMIENTO AS "idMovimiento")",
                         "FROM MOVIMIENTO M",
                         "ORDER BY M.FECHA DESC, M.DOCUMENTO DESC"},
                        QString(), "idMovimiento");
}

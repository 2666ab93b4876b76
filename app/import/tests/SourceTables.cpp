/*
 * Creates the three shapes of source table tests import from, and fills them with rows. Each row
 * function starts from defaults for a one-line document and lets values replace or add columns.
 * insert writes such a map as one parameterised INSERT, and column reads one column back for a
 * key.
 */
#include "SourceTables.h"

namespace SourceTables {
namespace {
// On equal keys values wins over base; keys found only in values are added.
QVariantMap merged(QVariantMap base, const QVariantMap& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        base[it.key()] = it.value();
    return base;
}
}

void createFacturaFiscal(OdbcSource& source, Flavour flavour, const QString& table)
{
    // Oracle uses FLOAT for amounts and ITBM, VARCHAR(8) for FECHA and INTEGER for FLAG_OPERADO,
    // and names the document column DOCUMENTO. The other flavours use NUMERIC(13,2),
    // NUMERIC(11,2), CHAR(8), CHAR(1) and DOCTO.
    const bool oracle = flavour == Flavour::Oracle;
    const QString number = oracle ? "FLOAT" : "NUMERIC(13,2)";
    QString columns =
        "TRANSACCION CHAR(1), CODCLIENTE CHAR(20), NOMBRE VARCHAR(100), DIRECCION VARCHAR(150), VENDEDOR VARCHAR(100), "
        "FACREF VARCHAR(50), OBSERVACIONES VARCHAR(100), CODIGO VARCHAR(50), DESCRIPCION VARCHAR(10100), "
        "CANTIDAD %1, PRECIO %1, DESCUENTO %1, IMPUESTO %1, EFECTIVO %1, TARJETA %1, CHEQUE %1, CREDITO %1, "
        "DOCTOREF VARCHAR(50), %2 VARCHAR(100), ITBM %3, FECHA %4, FLAG_OPERADO %5, FECHA_HORA CHAR(15), "
        "USUARIO VARCHAR(50), CODIGO_CIA CHAR(6), FORMA_PAGO VARCHAR(50), SECUENCIA INTEGER, NUMREGISTROS INTEGER";
    // Multi-argument arg fills every %1 with the same type, so all eight amount columns match.
    columns = columns.arg(number, oracle ? "DOCUMENTO" : "DOCTO", oracle ? "FLOAT" : "NUMERIC(11,2)",
                          oracle ? "VARCHAR(8)" : "CHAR(8)", oracle ? "INTEGER" : "CHAR(1)");
    if (flavour == Flavour::MySql)
        columns += ", fecha_operado CHAR(8)";
    // Appends COMENTARIOL1 to COMENTARIOL6, each CHAR(38).
    for (int i = 1; i <= 6; ++i)
        columns += QString(", COMENTARIOL%1 CHAR(38)").arg(i);
    source.exec(QString("CREATE TABLE %1 (%2)").arg(table, columns));
}

// No DOCTO, DOCUMENTO, ITBM or FECHA is set, so the same defaults insert into every flavour. Those
// columns stay out of the INSERT unless values names them.
QVariantMap facturaFiscalRow(const QVariantMap& values)
{
    return merged({{"TRANSACCION", "1"},    {"CODCLIENTE", "8-123-456"}, {"NOMBRE", "CLIENTE"},
                   {"DIRECCION", "CALLE 50"}, {"VENDEDOR", "No Asignado"}, {"FACREF", ""},
                   {"OBSERVACIONES", ""},   {"CODIGO", "A-1"},          {"DESCRIPCION", "TORNILLO"},
                   {"CANTIDAD", 2.0},       {"PRECIO", 12.5},           {"DESCUENTO", 0.0},
                   {"IMPUESTO", 7.0},       {"EFECTIVO", 0.0},          {"TARJETA", 0.0},
                   {"CHEQUE", 0.0},         {"CREDITO", 0.0},           {"DOCTOREF", "D1"},
                   {"FLAG_OPERADO", "0"},   {"FECHA_HORA", "20240305080000"}, {"USUARIO", "caja1"},
                   {"CODIGO_CIA", "CIA1"},  {"FORMA_PAGO", "CONTADO"},  {"SECUENCIA", 1},
                   {"NUMREGISTROS", 1}},
                  values);
}

void createTips(OdbcSource& source, const QString& table)
{
    source.exec(QString("CREATE TABLE %1 (dsgRegistro INTEGER, Transaccion INTEGER, CodCliente VARCHAR(50), "
                        "NombreCliente VARCHAR(100), Direccion VARCHAR(200), Vendedor VARCHAR(50), Referencia "
                        "VARCHAR(50), Observaciones VARCHAR(200), CodigoProducto VARCHAR(50), DescripcionProducto "
                        "VARCHAR(10100), Cantidad FLOAT, PrecioUnitario FLOAT, Descuento FLOAT, ITBM INTEGER, "
                        "Efectivo FLOAT, Tarjeta FLOAT, Cheque FLOAT, Credito FLOAT, FechaPcGrafico TIMESTAMP, "
                        "PedidoPcGrafico VARCHAR(10), ConsecutivoPcGrafico VARCHAR(50), MontoIVPcGrafico FLOAT, "
                        "MontoPcGrafico FLOAT, FechaTarnel VARCHAR(20), FacturaTarnel VARCHAR(50), MontoIVVerificado "
                        "FLOAT, MontoVerificado FLOAT, ClienteTelefono VARCHAR(100), ClienteRazonSocial VARCHAR(100), "
                        "CondicionVenta VARCHAR(50), Identificacion VARCHAR(50), NumeroRegistros SMALLINT)")
                    .arg(table));
}

// The key is ConsecutivoPcGrafico "T1". NumeroRegistros 1 matches a single row, and Transaccion 1
// is one of the kinds the document reader accepts.
QVariantMap tipsRow(const QVariantMap& values)
{
    return merged({{"dsgRegistro", 1},         {"Transaccion", 1},        {"NombreCliente", "CLIENTE"},
                   {"Direccion", "CALLE 50"},   {"Vendedor", ""},          {"Referencia", ""},
                   {"Observaciones", ""},       {"CodigoProducto", "A-1"}, {"DescripcionProducto", "TORNILLO"},
                   {"Cantidad", 2.0},           {"PrecioUnitario", 12.5},  {"Descuento", 0.0},
                   {"ITBM", 7},                 {"Efectivo", 0.0},         {"Tarjeta", 0.0},
                   {"Cheque", 0.0},             {"Credito", 0.0},          {"ConsecutivoPcGrafico", "T1"},
                   {"Identificacion", "8-1-1"}, {"NumeroRegistros", 1}},
                  values);
}

void createInterface(OdbcSource& source, const QString& table)
{
    source.exec(QString("CREATE TABLE %1 (Correlativo BIGINT, idTransaccion SMALLINT, DocumentoOrigen VARCHAR(50), "
                        "NCDocumentoReferencia VARCHAR(50), NombreVendedor VARCHAR(50), Obervaciones VARCHAR(200), "
                        "ClienteCodigo VARCHAR(50), ClienteNombre VARCHAR(100), ClienteDireccion VARCHAR(200), "
                        "DetalleITEMCodigo VARCHAR(50), DetalleITEMDescripcion VARCHAR(10100), DetalleITEMCantidad "
                        "FLOAT, DetalleITEMPrecioUnitario FLOAT, DetalleITEMDescuentoTipo SMALLINT, "
                        "DetalleITEMDescuentoValor FLOAT, DetalleITEMidImpuesto SMALLINT, FormaPagoEfectivo FLOAT, "
                        "FormaPagoTarjeta FLOAT, FormaPagoCheque FLOAT, FormaPagoCredito FLOAT, DescuentoGlobalTipo "
                        "SMALLINT, DescuentoGlobalValor FLOAT, NumRegistros SMALLINT, RetornoImpresoraFecha "
                        "VARCHAR(20), RetornoImpresoraDocumento VARCHAR(50))")
                    .arg(table));
}

// The key is DocumentoOrigen "I1" with idTransaccion 1. NumRegistros matches a single row, and
// DetalleITEMidImpuesto 1 lies within the accepted tax-code range.
QVariantMap interfaceRow(const QVariantMap& values)
{
    return merged({{"Correlativo", 1},         {"idTransaccion", 1},        {"DocumentoOrigen", "I1"},
                   {"NombreVendedor", ""},     {"Obervaciones", ""},        {"ClienteCodigo", "8-2-2"},
                   {"ClienteNombre", "CLIENTE"}, {"ClienteDireccion", "CALLE 9"}, {"DetalleITEMCodigo", "B-1"},
                   {"DetalleITEMDescripcion", "TUERCA"}, {"DetalleITEMCantidad", 1.0},
                   {"DetalleITEMPrecioUnitario", 10.0}, {"DetalleITEMDescuentoValor", 0.0},
                   {"DetalleITEMidImpuesto", 1}, {"FormaPagoEfectivo", 0.0}, {"FormaPagoTarjeta", 0.0},
                   {"FormaPagoCheque", 0.0},   {"FormaPagoCredito", 0.0},   {"NumRegistros", 1}},
                  values);
}

// QVariantMap gives keys() and values() in the same key order, so the columns and bound values
// line up. For example, {A:1, B:2} becomes INSERT INTO t (A, B) VALUES (?, ?) with 1 and 2 bound.
void insert(OdbcSource& source, const QString& table, const QVariantMap& row)
{
    QStringList marks;
    for (qsizetype i = 0; i < row.size(); ++i)
        marks << "?";
    source.exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, row.keys().join(", "), marks.join(", ")),
                row.values());
}

// Table and column names are spliced into the query and only the key is bound. Ordering by the
// column itself returns the values in the same order on every call.
QStringList column(OdbcSource& source, const QString& table, const QString& column, const QString& keyColumn,
                   const QString& key)
{
    QStringList values;
    for (const SourceRow& row : source.rows(QString("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                                .arg(column, table, keyColumn),
                                            {key}))
        values << row.text(column);
    return values;
}
}

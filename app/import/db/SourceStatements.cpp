#include "SourceStatements.h"

namespace SourceStatements {
QStringList facturaFiscalPending()
{
    return {"SELECT * FROM FACTURA_FISCAL",
            "WHERE FLAG_OPERADO = '0' AND CODIGO_CIA = ?",
            "ORDER BY SECUENCIA, FECHA_HORA ASC, DOCTOREF ASC, CANTIDAD DESC"};
}

QStringList oraclePending(const QString& table)
{
    return {"SELECT * FROM " + table, "WHERE FLAG_OPERADO = 0", "ORDER BY FECHA_HORA ASC, DOCTOREF ASC, CANTIDAD DESC"};
}

QStringList factfiscalDocument()
{
    return {"SELECT * FROM factfiscal",
            "WHERE flag_operado = '0' AND codigo_cia = ? AND doctoref = ?",
            "ORDER BY doctoref, secuencia"};
}

// A document is listed once every row it declares is there and none is printed yet.
QStringList tipsPending(const QString& table)
{
    return {"SELECT ConsecutivoPcGrafico, CAST(ROUND(AVG(NumeroRegistros * 1.0), 0) AS INTEGER) AS NumeroRegistros, "
            "COUNT(NumeroRegistros) AS Cuantos",
            "FROM " + table,
            "WHERE TRIM(COALESCE(FacturaTarnel, '')) = ''",
            "GROUP BY ConsecutivoPcGrafico",
            "HAVING CAST(ROUND(AVG(NumeroRegistros * 1.0), 0) AS INTEGER) = COUNT(NumeroRegistros)",
            "AND COUNT(NumeroRegistros) > 0",
            "AND SUM(NumeroRegistros) > 0",
            "ORDER BY ConsecutivoPcGrafico ASC"};
}

QStringList tipsDocument(const QString& table)
{
    return {"SELECT dsgRegistro, Transaccion, CodCliente, NombreCliente, Direccion, Vendedor, Referencia, "
            "Observaciones, CodigoProducto, DescripcionProducto, Cantidad, PrecioUnitario, Descuento, ITBM, "
            "Efectivo, Tarjeta, Cheque, Credito, ConsecutivoPcGrafico, ClienteTelefono, ClienteRazonSocial, "
            "CondicionVenta, Identificacion, NumeroRegistros",
            "FROM " + table,
            "WHERE TRIM(ConsecutivoPcGrafico) = TRIM(?) AND TRIM(COALESCE(FacturaTarnel, '')) = ''",
            "ORDER BY dsgRegistro"};
}

QStringList interfacePending(const QString& table)
{
    return {"SELECT idTransaccion, DocumentoOrigen, CAST(ROUND(AVG(NumRegistros * 1.0), 0) AS INTEGER) AS NumRegistros, "
            "COUNT(NumRegistros) AS Cuantos",
            "FROM " + table,
            "WHERE TRIM(COALESCE(RetornoImpresoraDocumento, '')) = ''",
            "GROUP BY idTransaccion, DocumentoOrigen",
            "HAVING CAST(ROUND(AVG(NumRegistros * 1.0), 0) AS INTEGER) = COUNT(NumRegistros)",
            "AND COUNT(NumRegistros) > 0",
            "AND SUM(NumRegistros) > 0",
            "ORDER BY MIN(Correlativo)"};
}

QStringList interfaceDocument(const QString& table)
{
    return {"SELECT * FROM " + table,
            "WHERE DocumentoOrigen = TRIM(?) AND TRIM(COALESCE(RetornoImpresoraDocumento, '')) = '' "
            "AND idTransaccion = ?",
            "ORDER BY Correlativo"};
}
}

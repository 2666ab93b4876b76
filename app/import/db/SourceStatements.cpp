/*
 * Each function returns one statement as a list of text pieces: the select list, then FROM, WHERE,
 * GROUP BY, HAVING and ORDER BY as needed. Placeholders are bound by position. Table names and the
 * few formatted numbers and words go into the text itself. The pending and document statements of
 * each kind share their conditions, so a document read by key matches what the pending list
 * showed.
 */
#include "SourceStatements.h"

namespace SourceStatements {
namespace {
// SECUENCIA comes first here, unlike the Oracle order. The CANTIDAD DESC tie-break is shared by
// both.
const QString kFacturaFiscalOrder = "ORDER BY SECUENCIA, FECHA_HORA ASC, DOCTOREF ASC, CANTIDAD DESC";
const QString kOracleOrder = "ORDER BY FECHA_HORA ASC, DOCTOREF ASC, CANTIDAD DESC";
}

QStringList facturaFiscalPending()
{
    // FLAG_OPERADO is compared with the text '0' here, but with the number 0 in the Oracle
    // statements.
    return {"SELECT DOCTOREF FROM FACTURA_FISCAL", "WHERE FLAG_OPERADO = '0' AND CODIGO_CIA = ?", kFacturaFiscalOrder};
}

QStringList facturaFiscalDocument()
{
    return {"SELECT * FROM FACTURA_FISCAL", "WHERE FLAG_OPERADO = '0' AND CODIGO_CIA = ? AND DOCTOREF = ?",
            kFacturaFiscalOrder};
}

// The table name is joined straight into the text; only DOCTOREF is bound.
QStringList oraclePending(const QString& table)
{
    return {"SELECT DOCTOREF FROM " + table, "WHERE FLAG_OPERADO = 0", kOracleOrder};
}

QStringList oracleDocument(const QString& table)
{
    return {"SELECT * FROM " + table, "WHERE FLAG_OPERADO = 0 AND DOCTOREF = ?", kOracleOrder};
}

QStringList factfiscalDocument()
{
    // Lower-case names, with rows ordered by doctoref and then secuencia.
    return {"SELECT * FROM factfiscal",
            "WHERE flag_operado = '0' AND codigo_cia = ? AND doctoref = ?",
            "ORDER BY doctoref, secuencia"};
}

// A document is listed once every row it declares is there and none is printed yet.
QStringList tipsPending(const QString& table)
{
    // A document is complete when the rounded average of its declared NumeroRegistros equals the
    // count of its non-NULL values. Example: three rows that each declare 3 give AVG 3.0 and COUNT
    // 3, so the document is listed; with only two rows present, 3 differs from 2 and it waits.
    // Multiplying by 1.0 makes the average a decimal before it is rounded. Rows with FacturaTarnel
    // NULL or blank are the unprinted ones.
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
    // Both sides of the key are trimmed, so a padded CHAR key still matches the bound value.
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
    // Documents are keyed by idTransaccion together with DocumentoOrigen and listed by their
    // lowest Correlativo. Completeness is tested the same way as for kind 6.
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
    // Only the bound key is trimmed, not DocumentoOrigen. The second value is compared with
    // idTransaccion.
    return {"SELECT * FROM " + table,
            "WHERE DocumentoOrigen = TRIM(?) AND TRIM(COALESCE(RetornoImpresoraDocumento, '')) = '' "
            "AND idTransaccion = ?",
            "ORDER BY Correlativo"};
}

// Texts the source joins with '+' (addresses, comments) are selected apart and joined by
// the importer, since each engine joins texts its own way.
QStringList quickBooksInvoice()
{
    // The constant 1 marks an invoice. Aliases give the reader common column names, with the
    // customer's Fax used as CodCliente. Lines with an empty description are left out.
    return {"SELECT 1 AS Transaccion, b.Fax AS CodCliente, b.BillAddressAddr1 AS Nombre, "
            "b.BillAddressAddr4 AS Direccion1, b.BillAddressCountry AS Direccion2, a.SalesRepRefFullName AS Vendedor, "
            "'' AS Referencia, a.Memo AS Observaciones, a.InvoiceLineItemRefFullName AS CodProducto, "
            "a.InvoiceLineDesc AS DescProducto, a.InvoiceLineQuantity AS Cantidad, a.InvoiceLineRate AS Precio, "
            "a.SalesTaxPercentage AS Iva, a.InvoiceLineSeqNo AS Correlativo, "
            "a.InvoiceLineSalesTaxCodeRefFullName AS FlagTax, a.PONumber AS Orden, a.TermsRefFullName AS FPago, "
            "a.BillAddressAddr1 AS BillAddressAddr1, a.CustomerRefFullName AS CustomerRefFullName, "
            "a.CustomerRefListID AS CustomerRefListID",
            "FROM InvoiceLine a INNER JOIN Customer b ON b.ListID = a.CustomerRefListID",
            "WHERE a.RefNumber = ? AND a.InvoiceLineDesc <> ''"};
}

QStringList quickBooksCreditMemo()
{
    // The constant 2 marks a credit memo. Unlike the invoice, Vendedor here comes from the
    // customer row b.
    return {"SELECT 2 AS Transaccion, b.Fax AS CodCliente, b.BillAddressAddr1 AS Nombre, "
            "b.BillAddressAddr4 AS Direccion1, b.BillAddressCountry AS Direccion2, b.SalesRepRefFullName AS Vendedor, "
            "'' AS Referencia, a.Memo AS Observaciones, a.CreditMemoLineItemRefFullName AS CodProducto, "
            "a.CreditMemoLineDesc AS DescProducto, a.CreditMemoLineQuantity AS Cantidad, "
            "a.CreditMemoLineRate AS Precio, a.SalesTaxPercentage AS Iva, a.CreditMemoLineSeqNo AS Correlativo, "
            "a.CreditMemoLineTaxCodeRefFullName AS FlagTax, a.PONumber AS Orden, a.TermsRefFullName AS FPago, "
            "a.BillAddressAddr1 AS BillAddressAddr1, a.CustomerRefFullName AS CustomerRefFullName, "
            "a.CustomerRefListID AS CustomerRefListID",
            "FROM CreditMemoLine a INNER JOIN Customer b ON b.ListID = a.CustomerRefListID",
            "WHERE a.RefNumber = ? AND a.CreditMemoLineDesc <> ''"};
}

QStringList quickBooksCustomer()
{
    // Reads the customer's extra details by the CustomerRefListID of the document's lines.
    return {"SELECT BillAddressAddr2 AS Direccion1, BillAddressAddr3 AS Direccion2, BillAddressCity AS Direccion3, "
            "BillAddressNote AS Ruc, Phone AS Telefono, AltPhone AS Telefono2, Fax, EMail, Contact AS Contacto, "
            "AltContact AS Contacto2",
            "FROM Customer", "WHERE ListID = ?"};
}

QStringList pointOfSaleReceipt(const QString& type)
{
    // "Sales" gives Transaccion 1 and SalesReceiptType 'Sales'; any other type, such as "Return",
    // gives 2 and 'Return'. Only lines with quantity zero or more are read, with the highest
    // sequence number first.
    return {QString("SELECT %1 AS Transaccion, 'C/F' AS CodCliente, BillingInformationLastName AS Nombre, "
                    "BillingInformationCity AS Direccion, '' AS Vendedor, '' AS Referencia, '' AS Observaciones, "
                    "SalesReceiptItemALU AS CodProducto, SalesReceiptItemDesc1 AS DescProducto, "
                    "SalesReceiptItemQty AS Cantidad, SalesReceiptItemPrice AS Precio, TaxPercentage AS Iva, "
                    "SalesReceiptItemSeqNo AS Correlativo, SalesReceiptItemTaxCode AS FlagTax, '' AS Orden, "
                    "TenderType AS FPago")
                .arg(type == "Sales" ? 1 : 2),
            "FROM SalesReceiptItem",
            QString("WHERE SalesReceiptNumber = ? AND SalesReceiptItemDesc1 <> '' AND SalesReceiptType = '%1' "
                    "AND SalesReceiptItemQty >= 0")
                .arg(type == "Sales" ? "Sales" : "Return"),
            "ORDER BY SalesReceiptItemSeqNo DESC"};
}

namespace {
// The transaccion number and condition come from pervasiveJournal and are formatted into the text.
// LEFT JOINs keep a line that has no employee, product or tax code, leaving those columns NULL.
// Only rows with RowType 0 and DistNumber above 0 are taken.
QString pervasiveHalf(int transaccion, const QString& kindCondition)
{
    return QString("SELECT %1 AS Transaccion, cus.CustomerID AS CodCliente, cus.Customer_Bill_Name AS Nombre, "
                   "enca.ShipToAddress1 AS Direccion1, enca.ShipToAddress2 AS Direccion2, "
                   "emp.EmployeeName AS Vendedor, enca.INV_POSOOrderNumber AS Referencia, '' AS Observaciones, "
                   "prod.ItemID AS CodProducto, det.RowDescription AS DescProducto, det.Quantity AS Cantidad, "
                   "det.UnitCost AS Precio, tau.Rate1 AS Iva, det.RowNumber AS Correlativo, "
                   "prod.TaxFlag AS FlagImpuesto, det.SalesTaxType AS IvaDet "
                   "FROM JrnlHdr enca INNER JOIN JrnlRow det ON enca.PostOrder = det.PostOrder "
                   "INNER JOIN Customers cus ON cus.CustomerRecordNumber = enca.CustVendId "
                   "LEFT JOIN Employee emp ON emp.EmpRecordNumber = enca.EmpRecordNumber "
                   "LEFT JOIN LineItem prod ON prod.ItemRecordNumber = det.ItemRecordNumber "
                   "LEFT JOIN Tax_Code ta ON ta.ID = enca.SalesTaxCode "
                   "LEFT JOIN Tax_Authority tau ON ta.TaxAuthority1 = tau.ID "
                   "WHERE enca.Reference = ? AND enca.JrnlKey_Partner = 0 AND det.RowType = 0 "
                   "AND det.DistNumber > 0 AND %2")
        .arg(transaccion)
        .arg(kindCondition);
}
}

QStringList pervasiveJournal()
{
    // Sales journals (JrnlTypeEx 0 or 7 in module 'R') give Transaccion 1, and JrnlTypeEx 2 gives
    // 2. Each half has its own placeholder, and the final ORDER BY sorts the whole union by the
    // Correlativo alias.
    return {pervasiveHalf(1, "(enca.JrnlTypeEx = 0 OR enca.JrnlTypeEx = 7) AND enca.Module = 'R'"), "UNION ALL",
            pervasiveHalf(2, "enca.JrnlTypeEx = 2"), "ORDER BY Correlativo"};
}

QStringList foxProInvoice()
{
    // The three comment columns are selected separately for the importer to join. INNER JOINs drop
    // any line whose customer, header or item row is missing.
    return {"SELECT 1 AS Transaccion, cli.cod_empre AS CodCliente, cli.name_empre AS Nombre, "
            "cli.direcc1 AS Direccion1, cli.direcc2 AS Direccion2, fac.slsperson AS Vendedor, "
            "fac.comentario AS Comentario1, fac.comenta2 AS Comentario2, fac.comenta3 AS Comentario3, "
            "item.cod_item AS codigo, item.des_item AS descripcion, det.cantidad AS cantidad, "
            "det.prec_unit AS precio, fac.impuesto AS impuesto, fac.total AS Credito, fac.nro_fact AS DoctoRef",
            "FROM empresas cli INNER JOIN comefac fac ON cli.cod_empre = fac.sold_to "
            "INNER JOIN facturas det ON fac.nro_fact = det.nro_fact INNER JOIN items item ON item.cod_item = det.item",
            "WHERE fac.nro_fact = ?"};
}
}

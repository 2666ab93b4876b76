#pragma once
// Every statement the database importers run on their sources, kept together so they
// can be compared with the sources' layouts. They are written in SQL that SQL Server,
// PostgreSQL, MariaDB and SQLite all run: COALESCE for a missing value, TRIM for blanks,
// texts joined in the program after the columns are read, and the average row count
// rounded with CAST(ROUND(AVG(n * 1.0), 0) AS INTEGER). Values are always bound (?); only
// a table name that sourceTableName() accepted goes into the text.
#include <QString>
#include <QStringList>

namespace SourceStatements {
// The interface table FACTURA_FISCAL and its twins. The pending list holds the keys in
// the order of the rows; a document's rows are read when its turn comes, by the same
// conditions and order.
QStringList facturaFiscalPending();                    // kind 7: ? = company code
QStringList facturaFiscalDocument();                   // kind 7: ? = company code, ? = DOCTOREF
QStringList oraclePending(const QString& table);       // kind 10
QStringList oracleDocument(const QString& table);      // kind 10: ? = DOCTOREF
QStringList factfiscalDocument();                      // kind 11: ? = company code, ? = doctoref
// The SQL Server tables: the complete pending documents, and one document's rows.
QStringList tipsPending(const QString& table);         // kind 6
QStringList tipsDocument(const QString& table);        // kind 6: ? = key
QStringList interfacePending(const QString& table);    // kind 12
QStringList interfaceDocument(const QString& table);   // kind 12: ? = key, ? = transaction kind
// QuickBooks through its ODBC driver: invoices, then credit memos, then the customer.
QStringList quickBooksInvoice();                       // kind 3: ? = RefNumber
QStringList quickBooksCreditMemo();                    // kind 3: ? = RefNumber
QStringList quickBooksCustomer();                      // kind 3: ? = ListID
QStringList pointOfSaleReceipt(const QString& type);   // kind 9: ? = receipt number; 'Sales' or 'Return'
// Accounting tables: Pervasive journals (both halves bind the reference) and FoxPro invoices.
QStringList pervasiveJournal();                        // kind 4: ? = Reference, twice
QStringList foxProInvoice();                           // kind 8: ? = invoice number
}

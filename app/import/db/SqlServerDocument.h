#pragma once
// The SQL Server interface tables: the "tips" table (kind 6) and the "Interface" table
// (kind 12). The rows of a document each carry the document's header, its payments and
// how many rows it has; which column means what is stated per table below.
#include "ImportedDocument.h"
#include "OdbcSource.h"

struct SqlServerLayout {
    int tipoInterfaz = 6;
    QString key;       // the document key, written to ENLACE
    QString rowCount;  // the number of rows the document declares
    QString transaccion;  // empty: the kind comes from the pending list or the window
    QString idt, nombre, direccion, referencia, observaciones, vendedor;
    bool customerExtras = false;  // CLIENTEALIAS, CONDICIONVENTA, TELEFONO from the source
    QString codigo, descripcion, cantidad, precio, descuento;
    QString taxRate;  // a percentage for the tax rule
    QString taxCode;  // or IDARANCEL itself
    QString efectivo, tarjeta, cheque, credito;
    bool paymentsFromLastRow = true;
};

SqlServerLayout tipsLayout();       // kind 6
SqlServerLayout interfaceLayout();  // kind 12

// `transaccion` is used when the layout has no column for it.
ImportedDocument sqlServerDocument(const SqlServerLayout& layout, const QVector<SourceRow>& rows, int transaccion,
                                   bool tresDecimales);

#pragma once
// The sources read on demand by the reference the operator types: QuickBooks (kind 3)
// and QuickBooks Point of Sale (kind 9) through their ODBC driver, Pervasive journal
// tables (kind 4) and FoxPro tables (kind 8). Each reads one document; AppError
// "Referencia invalida." when the source has none with that reference.
#include "ConversionRules.h"
#include "ImportedDocument.h"
#include "OdbcSource.h"

ImportedDocument quickBooksDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                    const QVector<TaxRate>& rates);
ImportedDocument pointOfSaleDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                     const QVector<TaxRate>& rates);
ImportedDocument pervasiveDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                   const QVector<TaxRate>& rates);
ImportedDocument foxProDocument(OdbcSource& source, const QString& reference, bool tresDecimales,
                                const QVector<TaxRate>& rates);

// QuickBooks terms or tender: cash when the text holds EFECTIVO, CONTADO or CASH, else credit.
int quickBooksPaymentForm(const QString& terms);

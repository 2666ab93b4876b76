#pragma once
// One document of the interface table FACTURA_FISCAL (and of its Oracle and MySQL
// twins): the run of its rows, header and payment columns repeated on each, turned into
// the document the window is filled with. The three kinds differ in small rules.
#include "ImportedDocument.h"
#include "OdbcSource.h"

struct InterfaceTableRules {
    int tipoInterfaz = 7;
    enum class Reference { DocumentAndSeries, Whole };
    Reference reference = Reference::DocumentAndSeries;
    bool footerLines = true;  // COMENTARIOL1..6 into PIEPAG1..6
    bool priceByFlag = true;  // FLAGTRESDECIMALES, else always 2 decimals
    enum class Discount { Bounded, Rounded, Zero };
    Discount discount = Discount::Bounded;
    bool wholeQuantity = false;  // the source's quantity is an integer column
    bool paymentRemark = true;   // FORMA_PAGO into the payment's OBSERVACION
};

InterfaceTableRules facturaFiscalRules();  // kind 7
InterfaceTableRules oracleRules();         // kind 10
InterfaceTableRules factfiscalRules();     // kind 11

// AppError naming the column of a value that cannot be used.
ImportedDocument interfaceTableDocument(const InterfaceTableRules& rules, const QVector<SourceRow>& rows,
                                        bool tresDecimales);

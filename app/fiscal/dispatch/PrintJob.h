#pragma once
// A transaction as the printer drivers read it: the rows of the two print queries
// (qryImprimeFactura, one per line; qryImprimeFacturaPagos, one per payment group) and
// the company and installation settings the drivers consult. A null QString stands for
// a NULL column.
#include "Money.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>

// Columns that are the same on every row of qryImprimeFactura (they come from MOVIMIENTO and VENDEDOR).
struct PrintHeader {
    QString IDT;
    QString NOMBRECLIENTE;
    QDate FECHA;
    QString VENDEDOR;
    QString DOCUMENTO;
    QString DIRECCION;
    int IDTRANSACCIONINV = 0;  // 1 invoice, 2 credit note, 3 debit note
    QString NUMEROREFFACT;     // also NUMEROREF
    QString ENLACE;
    QString USUARIO;
    std::array<QString, 6> PIEPAG;
    QString OBSERVACIONES;
    QString SERIEREF;
    QDate FECHAREF;
    QString CLIENTETELEFONO;
    QString CLIENTEALIAS;
    QString CONDICIONVENTA;
};

// One line of qryImprimeFactura, in IDMOVIMIENTODETALLE order.
struct PrintLine {
    Money CANTIDAD;   // 3 decimals
    QString CODIGO;
    QString DESCRIPCION;
    Money PRECIO;     // 4 decimals
    Money DESCUENTO;  // percent, 2 decimals
    int ARANCEL = 0;  // tax rate identifier (MOVIMIENTODETALLE.IDARANCEL)
    Money DescTotal;  // money value of the line discount
};

// One row of qryImprimeFacturaPagos.
struct PrintPayment {
    QString DESCRIPCION;  // payment group name
    int IDAGRUPADORPAGO = 0;
    Money TOTAL;          // 2 decimals
    QString OBSERVACION;
    QString DESCFORMAPAGO;
    Money RECIBIDO;
    int IDFORMAPAGO = 0;
};

struct PrintJob {
    PrintHeader header;
    QVector<PrintLine> lines;
    QVector<PrintPayment> payments;
    Money total;  // MOVIMIENTO.TOTAL

    // EMPRESA
    int IDIMPRESORA = 0;
    int FLAGTRESDECIMALES = 0;
    int FLAGFACTURACIONRAPIDA = 0;
    int FLAGCOPIAAUTOMATICA = 0;
    int NUMCOPIAS = 1;
    QString RAZONSOCIAL;
    QString ACTIVACION;

    // Installation settings and the window's user note (lblUsuario, set by some importers).
    int tipoInterfaz = 0;
    QString marcaOrdenCompra;
    QString serieConDireccion;
    QString userNote;

    // The purchase-order layout: RAZONSOCIAL, upper-cased, contains the marker word.
    bool purchaseOrderLayout() const
    {
        return !marcaOrdenCompra.isEmpty() && RAZONSOCIAL.toUpper().contains(marcaOrdenCompra.toUpper());
    }
};

// DescTotal of a line: gross = CANTIDAD x PRECIO, net = gross x (100 - DESCUENTO) / 100,
// both rounded half up to 2 decimals; DescTotal = gross - net.
Money descTotal(Money cantidad, Money precio, Money descuento);

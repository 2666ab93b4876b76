/*
 * Inserts rows straight into the sales tables of a test database through TdmGeneral::ExecuteSQL
 * with bound parameters. document() stores a MOVIMIENTO header and returns its key, and line() and
 * payment() attach detail and payment rows to that key. paymentForm() and seller() add the
 * FORMAPAGO and VENDEDOR rows those can refer to. Header, line and payment keys come from three
 * counters that start at zero for each SalesData object.
 */
#pragma once
// Documents stored straight into a test installation's database, for the sales report.
#include "TdmGeneral.h"

#include <QDate>
#include <QString>

class SalesData {
public:
    explicit SalesData(TdmGeneral& dm) : dm_(dm) {}

    // The defaults make a transaccion-1 document of zero amounts for a fixed customer. Amounts are
    // strings and are bound exactly as written, such as "26.75".
    struct Doc {
        QDate fecha;
        int transaccion = 1;
        QString documento;
        QString nombre = "CLIENTE DE PRUEBA";
        QString subtotal = "0", impuesto = "0", total = "0";
        QString enlace, observaciones, documentoRef, idt = "8-123-456";
        int idVendedor = 0;
    };
    // Stores the header and returns its key.
    qint64 document(const Doc& d)
    {
        // The pre-increment makes the first header key 1, then 2, 3 in call order.
        const qint64 id = ++lastMovimiento_;
        // Every header is stored with DESCUENTO 0 and FLAGIMPRESO 1.
        dm_.ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, IDT, NOMBRECLIENTE, "
                       "IDVENDEDOR, OBSERVACIONES, DOCUMENTOREF, SUBTOTAL, DESCUENTO, IMPUESTO, TOTAL, FLAGIMPRESO, "
                       "ENLACE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 1, ?)",
                       {id, d.fecha, d.transaccion, d.documento, d.idt, d.nombre, d.idVendedor, d.observaciones,
                        d.documentoRef, d.subtotal, d.impuesto, d.total, d.enlace});
        return id;
    }
    // Each line takes the next detail key, counted across all documents of this object. ARANCEL is
    // stored as 0, while idArancel defaults to 2.
    void line(qint64 movimiento, const QString& codigo, const QString& descripcion, const QString& cantidad,
              const QString& precio, const QString& descuento = "0", int idArancel = 2)
    {
        dm_.ExecuteSQL("INSERT INTO MOVIMIENTODETALLE (IDMOVIMIENTO, IDMOVIMIENTODETALLE, CODIGO, DESCRIPCION, "
                       "CANTIDAD, IDARANCEL, PRECIO, DESCUENTO, ARANCEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
                       {movimiento, ++lastLine_, codigo, descripcion, cantidad, idArancel, precio, descuento});
    }
    // Payment keys likewise count across all documents; valor is bound as the given text.
    void payment(qint64 movimiento, int idFormaPago, const QString& valor)
    {
        dm_.ExecuteSQL("INSERT INTO MOVIMIENTOPAGO (IDMOVIMIENTO, IDMOVIMIENTOPAGO, IDFORMAPAGO, VALOR) "
                       "VALUES (?, ?, ?, ?)",
                       {movimiento, ++lastPayment_, idFormaPago, valor});
    }
    void paymentForm(int id, int idPago, const QString& descripcion)
    {
        dm_.ExecuteSQL("INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (?, ?, ?)",
                       {id, idPago, descripcion});
    }
    void seller(int id, const QString& nombre)
    {
        dm_.ExecuteSQL("INSERT INTO VENDEDOR (IDVENDEDOR, NOMBRE, COMISION) VALUES (?, ?, 0)", {id, nombre});
    }

private:
    TdmGeneral& dm_;
    qint64 lastMovimiento_ = 0;
    qint64 lastLine_ = 0;
    qint64 lastPayment_ = 0;
};

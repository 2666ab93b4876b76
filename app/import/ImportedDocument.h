#pragma once
// One source document as an importer reads it, before it becomes a transaction of the
// window: the header columns, the seller, the lines and how the payments follow from
// the total. Reading a source and filling the window are kept apart, so a source that
// cannot be read leaves no trace in the database.
#include "Money.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

struct ImportedLine {
    QString codigo;
    QString descripcion;
    Money cantidad;
    Money precio;
    Money descuento;
    // The tax code itself (some sources give it), or nothing: the tax rule turns taxRate
    // (a percentage) into a code.
    std::optional<int> idArancel;
    Money taxRate;
};

struct ImportedPayment {
    int idFormaPago = 1;
    Money valor;
    QString observacion;
};

// The seller named by the source. Most sources mean "no seller" by an empty name; the
// spreadsheets look an empty name up like any other.
struct SellerName {
    QString name;
    bool emptyMeansNone = true;
    // QuickBooks adds every name it meets to VENDEDOR, "No Asignado" too (still no seller).
    bool recordUnassigned = false;
};

struct ImportedDocument {
    // What names the document in messages and logs: a file name or the source key.
    QString key;
    // Header columns in the order they are set (a kind before the fields it clears).
    QVector<QPair<QString, QVariant>> header;
    std::optional<SellerName> seller;
    // The source's user, shown in lblUsuario (the HKA header prints it); empty for none.
    QString userNote;
    QVector<ImportedLine> lines;
    // The payments, sized on the transaction's total once the lines are stored.
    std::function<QVector<ImportedPayment>(Money total)> payments;
};

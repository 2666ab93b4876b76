#pragma once
// The printer models a company can choose (EMPRESA.IDIMPRESORA) and the driver family of each.
#include <QString>
#include <QVector>

enum class PrinterFamily { None, Hka, Spooler, Bematech };

struct PrinterModel {
    int id;
    QString descripcion;
    PrinterFamily family;
};

// The 14 models, in order (qryImpresoras).
const QVector<PrinterModel>& printerCatalogue();
PrinterFamily printerFamily(int idImpresora);

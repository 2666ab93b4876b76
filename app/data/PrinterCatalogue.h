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
// The model's name; empty for a number outside the catalogue.
QString printerDescription(int idImpresora);
// True when the model's driver prints on the program's own stand-in, which needs no serial
// port: no vendor library (HKA, Bematech) or spooler program is named in the settings.
bool printsOnVirtualPrinter(int idImpresora);
// The setting that names the vendor library or spooler program of the model's real printer;
// empty for a model without a driver.
QString realPrinterSetting(int idImpresora);

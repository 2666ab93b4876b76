/*
 * Holds the fixed table of printer models and looks a model up by its id with a linear search. The
 * model's family chooses which setting names the real printer's library or spooler program. A
 * model counts as printing on the virtual printer when that setting is blank.
 */
#include "PrinterCatalogue.h"

#include "Settings.h"

const QVector<PrinterModel>& printerCatalogue()
{
    // The table is built once, on the first call; ids 1 to 14 are listed in catalogue order.
    static const QVector<PrinterModel> models = {
        {1, "BIXOLON SRP 350", PrinterFamily::Hka},
        {2, "DASCOM TALLY 1125", PrinterFamily::Hka},
        {3, "STAR TSP650", PrinterFamily::Hka},
        {4, "STAR HSP-7000", PrinterFamily::Hka},
        {5, "OKI ML-1120FP", PrinterFamily::Spooler},
        {6, "OKI 407 II FP", PrinterFamily::Spooler},
        {7, "OKI PH640 FP", PrinterFamily::Spooler},
        {8, "OKI ML-420-FP", PrinterFamily::Spooler},
        {9, "OKI ML-640", PrinterFamily::Spooler},
        {10, "CITIZEN GSX-190II", PrinterFamily::Spooler},
        {11, "CITIZEN CD-S501", PrinterFamily::Spooler},
        {12, "OKI ML 620", PrinterFamily::Spooler},
        {13, "SEWOO LTK200", PrinterFamily::Spooler},
        {14, "BEMATECH MP-4000 TH FI", PrinterFamily::Bematech},
    };
    return models;
}

namespace {
const PrinterModel* printerModel(int idImpresora)
{
    for (const PrinterModel& m : printerCatalogue())
        if (m.id == idImpresora)
            return &m;
    // An id outside the catalogue gives null, which callers turn into PrinterFamily::None or an
    // empty name.
    return nullptr;
}
}

PrinterFamily printerFamily(int idImpresora)
{
    const PrinterModel* model = printerModel(idImpresora);
    return model ? model->family : PrinterFamily::None;
}

QString printerDescription(int idImpresora)
{
    const PrinterModel* model = printerModel(idImpresora);
    return model ? model->descripcion : QString();
}

QString realPrinterSetting(int idImpresora)
{
    switch (printerFamily(idImpresora)) {
    case PrinterFamily::Hka: return "printer/hkaLibrary";
    case PrinterFamily::Bematech: return "printer/bematechLibrary";
    case PrinterFamily::Spooler:
        // Spooler models 12 and 13 read a different command setting from the other spooler models.
        return idImpresora == 12 || idImpresora == 13 ? "printer/spoolerTarnelCommand" : "printer/spoolerCommand";
    case PrinterFamily::None: return {};
    }
    // Reached only if the family holds a value outside the enum.
    return {};
}

bool printsOnVirtualPrinter(int idImpresora)
{
    const QString key = realPrinterSetting(idImpresora);
    // A model without a driver has no key and never counts as virtual. A setting that holds only
    // spaces counts as blank.
    return !key.isEmpty() && settings().text(key).trimmed().isEmpty();
}

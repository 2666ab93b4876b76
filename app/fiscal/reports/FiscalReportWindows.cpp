#include "FiscalReportWindows.h"

#include "TdmGeneral.h"
#include "TfrmIFMemoriaAuditoria.h"
#include "TfrmIFMemoriaFiscal.h"
#include "TfrmReporteXZ.h"
#include "WindowRegistry.h"

void registerFiscalReportWindows(TdmGeneral& dm)
{
    TdmGeneral* module = &dm;
    // The model is read when a window opens, so a change in "Empresa" applies at once.
    auto model = [module] { return static_cast<int>(module->tbEmpresa->integer("IDIMPRESORA")); };
    registerChildWindow("TfrmReporteXZ", [model](QWidget* p) { return new TfrmReporteXZ(model(), p); });
    registerChildWindow("TfrmIFMemoriaFiscal",
                        [model](QWidget* p) { return new TfrmIFMemoriaFiscal(model(), QDate::currentDate(), p); });
    registerChildWindow("TfrmIFMemoriaAuditoria",
                        [model](QWidget* p) { return new TfrmIFMemoriaAuditoria(model(), QDate::currentDate(), p); });
}

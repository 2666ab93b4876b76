#include "FiscalPrinting.h"

#include "Globals.h"
#include "ImprimeTheFactory.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "PrintDispatch.h"

void installFiscalPrinting(MovimientoModel& model)
{
    setPrinterDriver(PrinterFamily::Hka, ImprimeTheFactory);
    InterfazFiscal::instance().port = gPuerto;
    model.verificarImpresora = [](int idImpresora) {
        try {
            return InterfazFiscal::instance().VerificarImpresora(idImpresora);
        } catch (const AppError& e) {
            return e.message();
        }
    };
    model.closePrinterPort = [] { InterfazFiscal::instance().CloseFpctrl(); };
    installPrintDispatch(model);
}

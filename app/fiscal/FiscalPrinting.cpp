/*
 * Wires fiscal printing into a transaction model. It registers one print driver and one counter
 * reader for each of the three printer families, points the fiscal interface at the global port,
 * and installs the printer check, the port close and the print dispatch on the model.
 */
#include "FiscalPrinting.h"

#include "BematechCounters.h"
#include "EnviaOskara2.h"
#include "Globals.h"
#include "HkaCounters.h"
#include "ImprimeBematech.h"
#include "ImprimeTheFactory.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "PrintDispatch.h"
#include "SpoolerCounters.h"

void installFiscalPrinting(MovimientoModel& model)
{
    setPrinterDriver(PrinterFamily::Hka, ImprimeTheFactory);
    setPrinterDriver(PrinterFamily::Spooler, EnviaOskara2);
    setPrinterDriver(PrinterFamily::Bematech, ImprimeBematech);
    setCounterReader(PrinterFamily::Hka, readHkaCounters);
    setCounterReader(PrinterFamily::Spooler, readSpoolerCounters);
    setCounterReader(PrinterFamily::Bematech, readBematechCounters);
    InterfazFiscal::instance().port = gPuerto;
    // Both returns share one deduced type, so a failed check reaches the caller as the AppError
    // message instead of an exception.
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

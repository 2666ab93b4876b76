/*
 * Registers a factory for each master window under its class name, and each factory builds a new
 * window for a given parent. The factories capture the data module by pointer, so it must outlive
 * the registrations.
 */
#include "MasterWindowRegistry.h"

#include "CompanyPassword.h"
#include "FormWindows.h"
#include "GridWindows.h"
#include "TdmGeneral.h"
#include "TfrmProducto.h"
#include "WindowRegistry.h"

void registerMasterWindows(TdmGeneral& dm)
{
    TdmGeneral* module = &dm;
    registerChildWindow("TfrmEmpresa", [module](QWidget* p) -> QWidget* {
        // Returning nullptr when chooseFirstCompanyPassword fails means no company window is
        // created.
        return chooseFirstCompanyPassword(*module) ? new TfrmEmpresa(*module, p) : nullptr;
    });
    registerChildWindow("TfrmCliente", [module](QWidget* p) { return new TfrmCliente(*module, p); });
    registerChildWindow("TfrmProducto", [module](QWidget* p) { return new TfrmProducto(*module, p); });
    registerChildWindow("TfrmAgrupador", [module](QWidget* p) { return new TfrmAgrupador(*module, p); });
    for (GridWindowSetup (*setup)(TdmGeneral&) : {formaPagoSetup, clasificacionClienteSetup, impuestoSetup, vendedorSetup}) {
        // The setup is called once here only to read the class name, then again inside the factory
        // each time a window opens, so look-up lists are read again on every opening.
        const QString name = setup(dm).className;
        registerChildWindow(name, [module, setup](QWidget* p) { return new TfrmGrid(setup(*module), p); });
    }
}

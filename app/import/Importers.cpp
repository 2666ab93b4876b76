// Which importer serves which TipoInterfaz.
#include "FileImporters.h"
#include "ImportEngine.h"
#include "InterfaceTableImporter.h"
#include "OnDemandImporter.h"
#include "SqlServerImporter.h"

// Returns a new importer bound to `engine` for each listed TipoInterfaz number; kind 2, and any
// number not listed, gets nullptr, so the caller has no importer.
std::unique_ptr<Importer> createImporter(int tipoInterfaz, ImportEngine& engine)
{
    switch (tipoInterfaz) {
    case 1:
        return std::make_unique<TextFileImporter>(engine);
    case 3:
        return makeQuickBooksImporter(engine);
    case 4:
        return makePervasiveImporter(engine);
    case 5:
        return makeSpreadsheetImporter(engine);
    case 6:
        return makeTipsImporter(engine);
    case 7:
        return makeFacturaFiscalImporter(engine);
    case 8:
        return makeFoxProImporter(engine);
    case 9:
        return makePointOfSaleImporter(engine);
    case 10:
        return makeOracleImporter(engine);
    case 11:
        return makeMySqlImporter(engine);
    case 12:
        return makeInterfaceImporter(engine);
    default:
        return nullptr;
    }
}

// Only kinds 1, 5, 6, 7, 10 and 12 are listed as having a polled pass; the service names these
// when its own kind has none.
QList<int> polledKinds() { return {1, 5, 6, 7, 10, 12}; }

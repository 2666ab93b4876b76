// Which importer serves which TipoInterfaz.
#include "FileImporters.h"
#include "ImportEngine.h"

std::unique_ptr<Importer> createImporter(int tipoInterfaz, ImportEngine& engine)
{
    switch (tipoInterfaz) {
    case 1:
        return std::make_unique<TextFileImporter>(engine);
    case 5:
        return makeSpreadsheetImporter(engine);
    default:
        return nullptr;
    }
}

QList<int> polledKinds() { return {1, 5}; }

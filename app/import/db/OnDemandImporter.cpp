/*
 * Reads one document from an ODBC source when the operator types a reference, and fills the
 * current transaction with it. Each factory builds an OnDemandKind with a tipoInterfaz number, a
 * login function, a document reader, an optional statement to log and the duplicate flag. The
 * source opens on the first import and is reused after that. Failures other than EAbort come back
 * as AppError with "ERROR: " put before the message.
 */
#include "OnDemandImporter.h"

#include "AccountingDocuments.h"
#include "Errors.h"
#include "HandOff.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "SourceLogin.h"
#include "SourceStatements.h"
#include "TdmGeneral.h"

OnDemandImporter::OnDemandImporter(ImportEngine& engine, OnDemandKind kind)
    : engine_(engine), kind_(std::move(kind)), source_("import-" + QString::number(kind_.tipoInterfaz))
{
}

void OnDemandImporter::importOnDemand()
{
    MovimientoModel& model = engine_.model();
    const std::optional<QString> typed = engine_.typedLink();
    // No typed reference means there is nothing to read, so the call ends quietly.
    if (!typed)
        return;
    const QString reference = *typed;
    // Only the Pervasive kind sets this flag. An AppError here means the reference was already
    // imported, so the new transaction is cancelled instead of being filled.
    if (kind_.cancelImportedTwice) {
        try {
            engine_.refuseImportedTwice(reference, 0);
        } catch (const AppError&) {
            notifier().message("ERROR: Documento ya importado.", Notifier::Kind::Error);
            model.actCancelarExecute();
            return;
        }
    }
    try {
        // Once the connection is open, kind_.login is not called again and its settings are not
        // reread.
        if (!source_.isOpen())
            source_.open(kind_.login());
        for (const QString& line : kind_.statement)
            model.logCommand(line);
        fillTransaction(model, kind_.read(source_, reference, model.tresDecimales(),
                                          readTaxRates(model.dm().DbPrincipal)));
    } catch (const EAbort&) {
        throw;
    } catch (const AppError& e) {
        throw AppError("ERROR: " + e.message());
    }
}

std::unique_ptr<Importer> makeQuickBooksImporter(ImportEngine& engine)
{
    return std::make_unique<OnDemandImporter>(
        engine, OnDemandKind{3, [] { return dataSourceLogin("import/quickBooksDsn", "QuickBooks Data"); },
                             quickBooksDocument, {}, false});
}

std::unique_ptr<Importer> makePointOfSaleImporter(ImportEngine& engine)
{
    return std::make_unique<OnDemandImporter>(
        engine, OnDemandKind{9, [] { return dataSourceLogin("import/quickBooksPosDsn", "QuickBooks POS Data"); },
                             pointOfSaleDocument, {}, false});
}

std::unique_ptr<Importer> makePervasiveImporter(ImportEngine& engine)
{
    return std::make_unique<OnDemandImporter>(
        engine, OnDemandKind{4, [&engine] { return conneccionLogin(engine); }, pervasiveDocument,
                             SourceStatements::pervasiveJournal(), true});
}

std::unique_ptr<Importer> makeFoxProImporter(ImportEngine& engine)
{
    return std::make_unique<OnDemandImporter>(
        engine, OnDemandKind{8, [&engine] { return conneccionLogin(engine); }, foxProDocument, {}, false});
}

/*
 * Builds the importer for the configured TipoInterfaz and wraps its runPass in a PolledPass. Each
 * tick, the pass first reconciles the print journal. startDocument and printDocument are the steps
 * every pass shares to fill and print a document. installImport links the engine to the model's
 * hooks through a shared_ptr, and to the global write-back and journal hooks through weak
 * pointers, so only the model keeps the engine alive.
 */
#include "ImportEngine.h"

#include "DropFolder.h"
#include "HandOff.h"
#include "JournalSource.h"
#include "JournalSources.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "PrintDispatch.h"
#include "PrintReconciliation.h"
#include "Settings.h"
#include "TdmGeneral.h"
#include "WaitService.h"
#include "WriteBack.h"

ImportEngine::ImportEngine(MovimientoModel& model, ImportHost host)
    : model_(model), host_(std::move(host)), tipoInterfaz_(settings().tipoInterfaz()),
      importer_(createImporter(tipoInterfaz_, *this))
{
    // Without an importer or a timer name there is no pass, and windowOpened does nothing.
    if (!importer_ || importer_->timerName().isEmpty())
        return;
    // A raw pointer is enough here. pass_ is declared after importer_, so it is destroyed first
    // and its callbacks never outlive the importer.
    Importer* importer = importer_.get();
    // Every pass first tries again what the print journal still owes a source, and takes
    // nothing while the printer has not told about a document sent earlier.
    pass_ = std::make_unique<PolledPass>(
        importer->timerName(),
        [this, importer] {
            const ReconcileOutcome found = reconcilePrintJournal(model_.dm().DbPrincipal, model_.idImpresora());
            for (const QString& line : found.settled)
                emit journalSettled(line);
            // While the journal still holds transactions, runPass is not called at all.
            if (!found.heldTransactions.isEmpty())
                return PassEnd::Waiting;
            return importer->runPass();
        },
        [importer](const QString& error) { return importer->passFailureMessage(error); });
    // An importer that does not start on preparation is started by windowOpened, after openSource
    // succeeds.
    if (importer->startsTimerWhenPrepared())
        pass_->start();
}

ImportEngine::~ImportEngine() = default;

void ImportEngine::windowOpened()
{
    if (!pass_ || importer_->startsTimerWhenPrepared())
        return;
    try {
        importer_->openSource();
    } catch (const AppError& e) {
        notifier().message(importer_->openFailureMessage(e.message()), Notifier::Kind::Error);
        return;
    }
    pass_->start();
}

void ImportEngine::importOnDemand()
{
    if (!importer_)
        return;
    const QVariant id = model_.tbMovimiento.value("IDMOVIMIENTO");
    // Counts the detail rows plus payment rows of the current movement. Any stored row means it
    // already has content, and the import on demand stops.
    const int stored = model_.dm()
                           .DbPrincipal
                           .scalar("SELECT (SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?) + "
                                   "(SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?) FROM RDB$DATABASE",
                                   {id, id})
                           .toInt();
    if (stored > 0)
        return;
    importer_->importOnDemand();
}

QString ImportEngine::writeBack(MovimientoModel& model) { return writeBack(model.tbMovimiento.integer("IDMOVIMIENTO")); }

QString ImportEngine::writeBack(qlonglong idMovimiento)
{
    const std::optional<WriteBackRule> rule = writeBackRule(tipoInterfaz_);
    if (!rule || !importer_)
        return {};
    try {
        // Every statement line is logged before the importer runs it.
        const WriteBackStatement statement = buildWriteBack(*rule, readPrintedTransaction(model_.dm(), idMovimiento));
        for (const QString& line : statement.lines)
            model_.logCommand(line);
        return importer_->runWriteBack(statement);
    } catch (const AppError& e) {
        // Failures come back as text for the caller to show; they are not thrown.
        return e.message();
    }
}

QString ImportEngine::printingSourceFile() const
{
    // printing_ is true only while actImprimirExecute runs, so the journal's current hook sees a
    // file only for the pass's own print.
    return printing_ && importer_ ? importer_->sourceFile(currentKey_) : QString();
}

bool ImportEngine::readyForNewDocument() const { return !stopping_ && !model_.tbMovimiento.isEditing(); }

std::optional<QString> ImportEngine::typedLink() const
{
    const QString link = model_.tbMovimiento.text("ENLACE").trimmed();
    if (link.isEmpty()) {
        notifier().message("Debe ingresar documento de enlace.", Notifier::Kind::Error);
        return std::nullopt;
    }
    return link;
}

void ImportEngine::refuseImportedTwice(const QString& enlace, int transaccion) const
{
    QString sql = "SELECT COUNT(*) FROM MOVIMIENTO WHERE ENLACE = ? AND IDMOVIMIENTO <> ?";
    // The transaction in hand is not a second import of its own document.
    QVariantList values = {enlace, model_.tbMovimiento.isEditing() ? model_.tbMovimiento.value("IDMOVIMIENTO") : -1};
    if (tipoInterfaz_ == 12) {
        sql += " AND TRANSACCION = ?";
        values << transaccion;
    }
    if (model_.dm().DbPrincipal.scalar(sql, values).toInt() > 0)
        throw AppError("Error: Documento ya importado");
}

void ImportEngine::printPolledDocument(const ImportedDocument& doc, int printWaitMs)
{
    // Polled database passes always wait 500 ms after "Nuevo".
    startDocument(doc, 500);
    waitService().wait(100);
    if (!printDocument(printWaitMs))
        throw AppError("Impresion no completada");
}

void ImportEngine::startDocument(const ImportedDocument& doc, int waitAfterNuevoMs)
{
    model_.actNuevoExecute();
    waitService().wait(waitAfterNuevoMs);
    try {
        fillTransaction(model_, doc);
    } catch (const EAbort&) {
        dropRefusedDocument();  // a line rule said why (a negative price)
        throw;
    } catch (const AppError& e) {
        // A value the transaction refuses (an empty name): which document it came from.
        dropRefusedDocument();
        // The key names the source, e.g. "Documento F1.txt: <cause>".
        throw AppError(QString("Documento %1: %2").arg(doc.key, e.message()));
    }
}

// A document the transaction refused half-way is dropped: left in the window, a service
// would resume it and wait for an operator forever, and an operator could print part of it.
// Its source row or file stays pending.
void ImportEngine::dropRefusedDocument()
{
    try {
        model_.actCancelarExecute();
    } catch (const AppError&) {
        // The next opening drops it; the refusal is what the operator must read.
    }
}

bool ImportEngine::printDocument(int waitMs)
{
    printing_ = true;
    model_.actImprimirExecute();
    printing_ = false;
    // The window takes no input while the printer finishes: it says so, rather than look ready.
    model_.setWaitMessageVisible(true);
    waitService().wait(waitMs);
    model_.setWaitMessageVisible(false);
    // The static flag set by the driver is cleared after use, so the next document starts from
    // false.
    if (!MovimientoModel::ImpresionCompletada)
        return false;
    MovimientoModel::ImpresionCompletada = false;
    emit documentPrinted(currentKey_, model_.tbMovimiento.text("DOCUMENTO"));
    return true;
}

std::shared_ptr<ImportEngine> installImport(MovimientoModel& model, ImportHost host)
{
    // The model's hooks hold the engine's shared_ptr. Destroying the model releases the engine,
    // and with it the pass timer.
    auto engine = std::make_shared<ImportEngine>(model, std::move(host));
    model.startImportTimers = [engine](MovimientoModel&) { engine->windowOpened(); };
    model.importDocument = [engine](MovimientoModel&) { engine->importOnDemand(); };
    const std::weak_ptr<ImportEngine> weak(engine);
    setSourceWriteBack([weak](MovimientoModel& m) {
        const std::shared_ptr<ImportEngine> e = weak.lock();
        return e ? e->writeBack(m) : QString();
    });
    JournalSourceHooks hooks;
    hooks.current = [weak] {
        const std::shared_ptr<ImportEngine> e = weak.lock();
        JournalSource source;
        // Once the engine is gone, the journal gets an empty source.
        if (!e)
            return source;
        source.tipoInterfaz = e->tipoInterfaz();
        source.archivo = e->printingSourceFile();
        // Empty whenever no file is printing, because fileStamp of an empty path is empty.
        source.selloArchivo = fileStamp(source.archivo);
        return source;
    };
    hooks.finish = [weak](const JournalEntry& entry) {
        const std::shared_ptr<ImportEngine> e = weak.lock();
        if (!e)
            return finishJournalSource(entry, {});
        return finishJournalSource(entry, [e](qlonglong id) { return e->writeBack(id); });
    };
    hooks.setAside = setAsideJournalSource;
    hooks.giveBack = giveBackJournalSource;
    setJournalSourceHooks(std::move(hooks));
    return engine;
}

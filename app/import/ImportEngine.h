#pragma once
// The import of one transaction window (or of the headless service): the importer of
// the configured TipoInterfaz, its polled pass and the hooks of the window's model. It
// lives as long as the model's hooks, so its timers die with the window.
#include "ImportedDocument.h"
#include "Importer.h"
#include "PolledPass.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class MovimientoModel;

// A file the operator chooses ("Importar Archivo CSV").
struct FileRequest {
    QString caption;
    QString filter;
    QString defaultSuffix;
};

// What the host of the engine offers: the window shows a file dialog, the service none.
struct ImportHost {
    std::function<std::optional<QString>(const FileRequest&)> chooseFile;
};

class ImportEngine : public QObject {
    Q_OBJECT
public:
    ImportEngine(MovimientoModel& model, ImportHost host);
    ~ImportEngine() override;

    MovimientoModel& model() { return model_; }
    const ImportHost& host() const { return host_; }
    int tipoInterfaz() const { return tipoInterfaz_; }
    // Null for a kind without a polled pass.
    PolledPass* pass() const { return pass_.get(); }

    // The model's hooks: the set-up once the window has checked the printer, "Importar",
    // and the write-back after a print.
    void windowOpened();
    void importOnDemand();
    QString writeBack(MovimientoModel& model);
    // The write-back of any printed transaction (an owed one the print journal retries).
    QString writeBack(qlonglong idMovimiento);

    // The document the pass is handling (a file name or a source key).
    const QString& currentKey() const { return currentKey_; }
    void setCurrentKey(const QString& key) { currentKey_ = key; }
    // The file of the document being printed by the pass; empty otherwise.
    QString printingSourceFile() const;
    // False while the window holds another transaction (typed by hand, or resumed): the
    // pass must not fill or print it under a pending document's key, so it waits. False as
    // well once the service is asked to stop.
    bool readyForNewDocument() const;
    // A service asked to stop finishes the document in hand and takes no other, however
    // many more its source lists.
    void stopTakingDocuments() { stopping_ = true; }
    // The link the operator typed for an import on demand; without one, the message
    // "Debe ingresar documento de enlace." and nothing.
    std::optional<QString> typedLink() const;
    // The duplicate guard on ENLACE before a polled pass starts a transaction for a source
    // document: AppError "Error: Documento ya importado" (kind 12 compares the kind too).
    void refuseImportedTwice(const QString& enlace, int transaccion) const;
    // A document of a polled database pass: "Nuevo", 500 ms, the hand-off, 100 ms, the
    // print and `printWaitMs`. AppError "Impresion no completada" when it did not print.
    void printPolledDocument(const ImportedDocument& doc, int printWaitMs);
    // "Nuevo", `waitAfterNuevoMs`, the hand-off. A document the transaction refuses is
    // dropped before the refusal goes on: nothing of it stays to resume or print.
    void startDocument(const ImportedDocument& doc, int waitAfterNuevoMs);
    // The print dispatch, then `waitMs` for the printer; true when the driver stored the
    // fiscal number (the flag is cleared again for the next document).
    bool printDocument(int waitMs);

    // A pass that could not reach its source and tries again at the next tick says why.
    void reportSourceUnreachable(const QString& reason) { emit sourceUnreachable(reason); }

signals:
    void documentPrinted(const QString& key, const QString& documento);
    void sourceUnreachable(const QString& reason);
    // What a pass's reconciliation of the print journal decided (a waiting document found
    // printed, an owed source told its number at last), once each.
    void journalSettled(const QString& line);

private:
    void dropRefusedDocument();

    MovimientoModel& model_;
    ImportHost host_;
    int tipoInterfaz_;
    std::unique_ptr<Importer> importer_;
    std::unique_ptr<PolledPass> pass_;
    QString currentKey_;
    bool printing_ = false;  // inside printDocument: the print is the current key's document
    bool stopping_ = false;
};

// The importer of a kind; nothing for a kind without one.
std::unique_ptr<Importer> createImporter(int tipoInterfaz, ImportEngine& engine);
// The kinds whose importer has a polled pass.
QList<int> polledKinds();

// Connects a model to the import of the installation's TipoInterfaz before it opens.
std::shared_ptr<ImportEngine> installImport(MovimientoModel& model, ImportHost host = {});

#pragma once
// The importers that read one document when the operator types its reference into the
// link field: QuickBooks (3), Pervasive (4), FoxPro (8), QuickBooks Point of Sale (9).
// They write nothing back; the link's duplicate guard is their only protection.
#include "Importer.h"
#include "OdbcSource.h"

#include <functional>

class ImportEngine;
struct ImportedDocument;
struct TaxRate;

struct OnDemandKind {
    int tipoInterfaz = 3;
    std::function<OdbcLogin()> login;
    std::function<ImportedDocument(OdbcSource&, const QString& reference, bool tresDecimales,
                                   const QVector<TaxRate>& rates)>
        read;
    // The statement is shown in Memo1 before it runs.
    QStringList statement;
    // A reference already imported cancels the new transaction first.
    bool cancelImportedTwice = false;
};

class OnDemandImporter : public Importer {
public:
    OnDemandImporter(ImportEngine& engine, OnDemandKind kind);
    void importOnDemand() override;

private:
    ImportEngine& engine_;
    OnDemandKind kind_;
    OdbcSource source_;
};

std::unique_ptr<Importer> makeQuickBooksImporter(ImportEngine& engine);
std::unique_ptr<Importer> makePervasiveImporter(ImportEngine& engine);
std::unique_ptr<Importer> makeFoxProImporter(ImportEngine& engine);
std::unique_ptr<Importer> makePointOfSaleImporter(ImportEngine& engine);

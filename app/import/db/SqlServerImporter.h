#pragma once
// Kinds 6 (ImportaTips, Timer5) and 12 (ImportaSQLAutomatico, tmInterface): a polled
// pass over the documents whose rows are all there, and the same import on demand.
#include "Importer.h"
#include "OdbcSource.h"
#include "SqlServerDocument.h"

#include <optional>

class ImportEngine;

class SqlServerImporter : public Importer {
public:
    SqlServerImporter(ImportEngine& engine, SqlServerLayout layout, QString timerName);

    QString timerName() const override { return timerName_; }
    bool startsTimerWhenPrepared() const override { return true; }
    PassEnd runPass() override;
    void importOnDemand() override;
    QString runWriteBack(const WriteBackStatement& statement) override;

private:
    void openWhenClosed();
    // The document's rows; `expected` rows when its count is known.
    ImportedDocument readDocument(const QString& key, int transaccion, std::optional<int> expected);
    int printWait() const;

    ImportEngine& engine_;
    SqlServerLayout layout_;
    QString timerName_;
    OdbcSource source_;
};

std::unique_ptr<Importer> makeTipsImporter(ImportEngine& engine);
std::unique_ptr<Importer> makeInterfaceImporter(ImportEngine& engine);

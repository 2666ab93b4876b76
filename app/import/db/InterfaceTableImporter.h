#pragma once
// The importers of FACTURA_FISCAL and its twins: kind 7 (any ODBC source, Timer2, row
// count checked), kind 10 (the Oracle table ACTIVACION names, Timer4) and kind 11
// (MySQL's factfiscal, on demand, printed at once, reconnected before each use).
#include "Importer.h"
#include "InterfaceTableDocument.h"
#include "OdbcSource.h"

#include <functional>
#include <optional>

class ImportEngine;

struct InterfaceTableKind {
    InterfaceTableRules rules;
    QString timerName;  // empty: read on demand
    std::function<OdbcLogin()> login;
    bool reconnectEachUse = false;
    bool countCheck = false;  // NUMREGISTROS must equal the rows read
};

class InterfaceTableImporter : public Importer {
public:
    InterfaceTableImporter(ImportEngine& engine, InterfaceTableKind kind);

    QString timerName() const override { return kind_.timerName; }
    void openSource() override;
    PassEnd runPass() override;
    void importOnDemand() override;
    QString runWriteBack(const WriteBackStatement& statement) override;

private:
    // The statement of the pending keys, or with `key` of one document's rows.
    QStringList statement(QVariantList& values, const std::optional<QString>& key = {}) const;
    // The document of these rows, checked; nothing is started yet.
    ImportedDocument readDocument(const QVector<SourceRow>& rows);

    ImportEngine& engine_;
    InterfaceTableKind kind_;
    OdbcSource source_;
};

std::unique_ptr<Importer> makeFacturaFiscalImporter(ImportEngine& engine);
std::unique_ptr<Importer> makeOracleImporter(ImportEngine& engine);
std::unique_ptr<Importer> makeMySqlImporter(ImportEngine& engine);

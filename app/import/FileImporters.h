#pragma once
// The importers of the drop folder: pipe-separated text files (kind 1, TimerVelk, with
// the comma-separated ImportaCSV on demand) and spreadsheets (kind 5, Timer1). One file
// is one document; one file is handled per tick.
#include "DropFolder.h"
#include "ImportedDocument.h"
#include "Importer.h"

class ImportEngine;

struct DropFolderKind {
    QString timerName;
    QString suffix;
    int waitAfterNuevo = 0;
    int waitBeforePrint = 0;
    // Spreadsheets go to "Procesados" when "NoBorrar.txt" is there; text files are deleted.
    bool archiveWhenMarked = false;
    // The document of a file, its prices kept to `priceDecimals`; AppError when it cannot be read.
    std::function<ImportedDocument(const QString& path, int priceDecimals)> read;
    // The operator's message for an error with this file.
    std::function<QString(const QString& fileName, const QString& error)> failureMessage;
};

class DropFolderImporter : public Importer {
public:
    DropFolderImporter(ImportEngine& engine, DropFolderKind kind);

    QString timerName() const override { return kind_.timerName; }
    // The drop folder is made when missing, so the back office has a place to write to.
    void openSource() override;
    QString openFailureMessage(const QString& error) const override { return error; }
    PassEnd runPass() override;
    QString passFailureMessage(const QString& error) const override;
    QString sourceFile(const QString& key) const override;

protected:
    ImportEngine& engine_;

private:
    DropFolderKind kind_;
    DropFolderWatch watch_;
};

// Kind 1: the pipe pass, and "Importar" asks for a comma-separated file.
class TextFileImporter : public DropFolderImporter {
public:
    explicit TextFileImporter(ImportEngine& engine);
    void importOnDemand() override;
};

// Kind 5: the spreadsheet pass.
std::unique_ptr<Importer> makeSpreadsheetImporter(ImportEngine& engine);

/*
 * Runs the drop-folder pass for one DropFolderKind, which supplies the suffix, timer name, waits,
 * archive rule, reader and failure message. Two kinds are built here: pipe-separated text files
 * and spreadsheets. A pass takes at most one file. The order is: look at the folder, check the
 * engine is free, take the folder turn, skip a file the print journal still holds, then read.
 * After reading it checks the identity again, confirms the file can leave, starts and prints the
 * document, removes the file and tells the journal. TextFileImporter also reads a comma-separated
 * file chosen by the operator.
 */
#include "FileImporters.h"

#include "DelimitedDocument.h"
#include "DocumentText.h"
#include "Errors.h"
#include "HandOff.h"
#include "ImportEngine.h"
#include "JournalSources.h"
#include "MovimientoModel.h"
#include "Notifier.h"
#include "SpreadsheetDocument.h"
#include "TdmGeneral.h"
#include "WaitService.h"
#include "Workbook.h"

#include <QDir>
#include <QFileInfo>

DropFolderImporter::DropFolderImporter(ImportEngine& engine, DropFolderKind kind)
    : engine_(engine), kind_(std::move(kind)), watch_(dropFolder(), kind_.suffix)
{
}

void DropFolderImporter::openSource()
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dropFolder()))
        throw AppError(QString("No se puede crear la carpeta de entrada %1; revise el ajuste import/dropFolder.")
                           .arg(dropFolder()));
}

QString DropFolderImporter::passFailureMessage(const QString& error) const
{
    return kind_.failureMessage(engine_.currentKey(), error);
}

QString DropFolderImporter::sourceFile(const QString& key) const
{
    // A key is a file name inside the drop folder. An empty key gives an empty path.
    return key.isEmpty() ? QString() : QDir(dropFolder()).filePath(key);
}

PassEnd DropFolderImporter::runPass()
{
    // The key is cleared first, so a pass that takes nothing does not name the previous file in
    // its messages.
    engine_.setCurrentKey({});
    const DropFolderWatch::Look look = watch_.look();
    waitService().wait(50);
    if (look.readyPath.isEmpty())
        return look.anyFile ? PassEnd::Progress : PassEnd::Idle;
    if (!engine_.readyForNewDocument())
        return PassEnd::Progress;
    // Another program of this machine is taking a file, or still printing this one.
    const DropFolderTurn turn(dropFolder());
    // The turn object lives until runPass returns, so its lock covers reading, printing and
    // removal. A false turn.taken() means another program holds the lock on the folder.
    if (!turn.taken() || fileHeldElsewhere(engine_.model().dm().DbPrincipal, look.readyPath))
        return PassEnd::Progress;
    engine_.setCurrentKey(QFileInfo(look.readyPath).fileName());
    MovimientoModel& model = engine_.model();
    // This identity is compared right after reading and again at removal. A file replaced
    // meanwhile is never removed as the printed one.
    const QString taken = fileIdentity(look.readyPath);
    ImportedDocument doc = kind_.read(look.readyPath, model.priceDecimals());
    if (fileIdentity(look.readyPath) != taken)
        return PassEnd::Progress;  // replaced while read: taken once the new file is ready
    doc.key = engine_.currentKey();
    // This is checked before startDocument, so a file that could not leave the folder throws
    // before anything prints.
    checkRemovable(look.readyPath, kind_.archiveWhenMarked);
    engine_.startDocument(doc, kind_.waitAfterNuevo);
    waitService().wait(kind_.waitBeforePrint);
    // If the driver did not confirm the print within 4000 ms, the pass halts and the file stays in
    // the folder.
    if (!engine_.printDocument(4000))
        return PassEnd::Halted;
    if (!removePrintedIfUnchanged(look.readyPath, kind_.archiveWhenMarked, taken))
        notifier().message(QString("El documento del archivo %1 se imprimio; mientras tanto llego otro archivo con el "
                                   "mismo nombre, que se deja en la carpeta y se imprime a continuacion.")
                               .arg(engine_.currentKey()),
                           Notifier::Kind::Information);
    // Records in the journal that the file of this movement has left the folder.
    journalFileLeft(model.dm().DbPrincipal, model.tbMovimiento.integer("IDMOVIMIENTO"));
    waitService().wait(100);
    return PassEnd::Progress;
}

namespace {
ImportedDocument readTextDocument(const QString& path, DelimitedFormat format, int priceDecimals)
{
    return readDelimitedDocument(readDocumentFile(path), QFileInfo(path).fileName(), format, priceDecimals);
}

DropFolderKind textFiles()
{
    DropFolderKind kind;
    kind.timerName = "TimerVelk";
    kind.suffix = "txt";
    kind.waitBeforePrint = 100;
    // The polled pass reads pipe-separated fields. Only importOnDemand reads commas.
    kind.read = [](const QString& path, int priceDecimals) {
        return readTextDocument(path, DelimitedFormat::Pipe, priceDecimals);
    };
    // Text-file errors are shown unchanged. The spreadsheet kind wraps them with the file name.
    kind.failureMessage = [](const QString&, const QString& error) { return error; };
    return kind;
}

DropFolderKind spreadsheets()
{
    DropFolderKind kind;
    kind.timerName = "Timer1";
    kind.suffix = "xls";
    kind.waitAfterNuevo = 500;
    kind.archiveWhenMarked = true;
    kind.read = [](const QString& path, int priceDecimals) {
        // The sheet to read is derived from the file's name.
        const QString sheet = sheetNameFor(QFileInfo(path).fileName());
        return spreadsheetDocument(readSheet(path, sheet), sheet, priceDecimals);
    };
    kind.failureMessage = [](const QString& fileName, const QString& error) {
        return "Error." + fileName + ",  Cerrar Tarnel y volver a abrir para cargar la cola de impresion." + error;
    };
    return kind;
}
}

TextFileImporter::TextFileImporter(ImportEngine& engine) : DropFolderImporter(engine, textFiles()) {}

void TextFileImporter::importOnDemand()
{
    MovimientoModel& model = engine_.model();
    // Does nothing when the host offers no file dialog, as with the service, or when no
    // transaction is being edited.
    if (!engine_.host().chooseFile || !model.tbMovimiento.isEditing())
        return;
    const std::optional<QString> path = engine_.host().chooseFile(
        {"Importar Archivo CSV", "Archivos CSV Separados por coma (*.CSV *.csv)", "CSV"});
    if (!path)
        return;
    // Fills the open transaction only; nothing is printed here.
    fillTransaction(model, readTextDocument(*path, DelimitedFormat::Comma, model.priceDecimals()));
}

std::unique_ptr<Importer> makeSpreadsheetImporter(ImportEngine& engine)
{
    return std::make_unique<DropFolderImporter>(engine, spreadsheets());
}

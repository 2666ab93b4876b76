/*
 * Carries out what the print journal decides for an entry's source. A file entry is removed when
 * done, moved into the in-doubt folder beside it while its document is in doubt, and moved back to
 * be printed again. Each move first matches the file's stamp, so a different file with the same
 * name is left alone. An entry without a file is finished by a write-back, run only when its kind
 * has a write-back rule.
 */
#include "JournalSources.h"

#include "CaptureClaims.h"
#include "DropFolder.h"
#include "Errors.h"
#include "JournalSource.h"
#include "Notifier.h"
#include "WriteBack.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The entry's file name placed inside the in-doubt folder of the directory the file was taken
// from.
QString asidePath(const JournalEntry& e)
{
    const QFileInfo file(e.archivo);
    return QDir(inDoubtFolder(file.absolutePath())).filePath(file.fileName());
}

// The entry's own file: the same name and the same size and time as when it was taken.
bool isEntryFile(const QString& path, const JournalEntry& e)
{
    // An empty stamp never matches, so an entry taken without one never touches any file.
    return !e.selloArchivo.isEmpty() && fileStamp(path) == e.selloArchivo;
}

// Adds " (2)", " (3)" and so on before the suffix until no file has that name: when a.txt exists,
// the result is "a (2).txt".
QString freeName(const QString& path)
{
    const QFileInfo file(path);
    QString candidate = path;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = file.dir().filePath(QString("%1 (%2).%3").arg(file.completeBaseName()).arg(n).arg(file.suffix()));
    return candidate;
}
}

QString finishJournalSource(const JournalEntry& e, const std::function<QString(qlonglong)>& writeBack)
{
    if (!e.archivo.isEmpty()) {
        // Both the drop folder and the in-doubt folder are checked, so a file that was set aside
        // and later printed is still removed; a file matching neither is taken as already gone.
        for (const QString& path : {e.archivo, asidePath(e)}) {
            if (!isEntryFile(path, e))
                continue;
            try {
                // A failed removal returns its message at once; the second argument is true only
                // for kind 5.
                removePrinted(path, e.tipoInterfaz == 5);
            } catch (const AppError& failure) {
                return failure.message();
            }
        }
        return {};  // gone: it left the folder before
    }
    // Nothing is owed when the entry has no link or its kind has no write-back rule.
    if (e.enlace.isEmpty() || !writeBackRule(e.tipoInterfaz))
        return {};
    if (!writeBack)
        return "el origen recibe el numero la proxima vez que se abra Movimientos o el servicio";
    return writeBack(e.idMovimiento);
}

void setAsideJournalSource(const JournalEntry& e)
{
    if (e.archivo.isEmpty() || !isEntryFile(e.archivo, e))
        return;
    QDir().mkpath(inDoubtFolder(QFileInfo(e.archivo).absolutePath()));
    // A free name keeps an earlier set-aside file of the same name from being overwritten; if the
    // rename fails, the file stays in the drop folder and the operator is told.
    if (!QFile::rename(e.archivo, freeName(asidePath(e))))
        notifier().message(QString("El archivo %1 quedo EN DUDA pero no se pudo apartar a %2; retirelo de la carpeta "
                                   "de entrada para que no se imprima otra vez.")
                               .arg(e.archivo, inDoubtFolder(QFileInfo(e.archivo).absolutePath())),
                           Notifier::Kind::Error);
}

void giveBackJournalSource(const JournalEntry& e)
{
    if (e.archivo.isEmpty() || !isEntryFile(asidePath(e), e))
        return;
    // The stamp was checked at the aside path; the file goes back under a free name in case the
    // drop folder already holds a new file of that name.
    if (!QFile::rename(asidePath(e), freeName(e.archivo)))
        notifier().message(QString("No se pudo devolver %1 a la carpeta de entrada; muevalo a mano para imprimirlo.")
                               .arg(asidePath(e)),
                           Notifier::Kind::Error);
}

void journalFileLeft(const Database& db, qlonglong idMovimiento)
{
    PrintJournal journal(db);
    for (const JournalEntry& e : journal.entries({JournalState::Stored})) {
        if (e.idMovimiento != idMovimiento || e.archivo.isEmpty())
            continue;
        // Each stored entry of this transaction that has a file is moved first to WrittenBack and
        // then to Done.
        journal.move(e.id, JournalState::WrittenBack);
        journal.move(e.id, JournalState::Done);
    }
}

bool fileHeldElsewhere(const Database& db, const QString& path)
{
    QSet<qlonglong> printing;
    for (const JournalEntry& e : PrintJournal(db).unfinished())
        if (!e.archivo.isEmpty() && QFileInfo(e.archivo).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            printing.insert(e.idMovimiento);
    // True only when an unfinished entry for the same absolute path belongs to a transaction whose
    // capture is held elsewhere.
    return !printing.isEmpty() && printing.intersects(capturesHeldElsewhere(db));
}

void installJournalFileHooks()
{
    JournalSourceHooks hooks;
    // An empty writeBack makes finishJournalSource report a database source as still owed instead
    // of running the write-back.
    hooks.finish = [](const JournalEntry& e) { return finishJournalSource(e, {}); };
    hooks.setAside = setAsideJournalSource;
    hooks.giveBack = giveBackJournalSource;
    setJournalSourceHooks(std::move(hooks));
}

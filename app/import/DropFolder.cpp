/*
 * Watches the drop folder, decides which file is ready, and moves or deletes a printed file so
 * that it is never taken twice. A file counts as ready only when two consecutive looks see the
 * same size and modification time. While a DropFolderTurn holds its exclusive lock on the folder,
 * the caller reads the file, checks it can leave (checkRemovable), prints it, and removes it with
 * removePrintedIfUnchanged. That last step compares the fileIdentity recorded before the read, so
 * a file renamed onto the same name stays. Stamps and identities are plain strings built from
 * stat.
 */
#include "DropFolder.h"

#include "Errors.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kMarker = "NoBorrar.txt";
const char* const kArchive = "Procesados";

// The marker is looked up on every call, so adding or removing it takes effect from the next
// printed file.
bool archives(const QString& folder, bool archiveWhenMarked)
{
    return archiveWhenMarked && QFileInfo::exists(QDir(folder).filePath(kMarker));
}

QString freeArchiveName(const QDir& archive, const QFileInfo& file)
{
    QString name = file.fileName();
    // Numbering starts at 2, so the first clash gives "a.xls" → "a (2).xls", then "a (3).xls" and
    // so on until a name is free. completeBaseName keeps inner dots: "a.b.xls" → "a.b (2).xls".
    for (int n = 2; archive.exists(name); ++n)
        // One substitution for all three: a file name holding "%1" keeps it.
        name = QString("%1 (%2)%3").arg(file.completeBaseName(), QString::number(n),
                                         file.suffix().isEmpty() ? QString() : "." + file.suffix());
    return archive.filePath(name);
}
}

namespace {
std::optional<struct stat> statOf(const QString& path)
{
    struct stat st {};
    // Any stat failure, such as a missing file, gives nullopt, which the callers turn into an
    // empty stamp or identity.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

QString stampOf(const struct stat& st)
{
    // Size, then modification time in nanoseconds. For example, 512 bytes at 10 s and 5 ns gives
    // "512:10000000005".
    return QString("%1:%2").arg(st.st_size).arg(st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec);
}
}

QString fileStamp(const QString& path)
{
    const std::optional<struct stat> st = statOf(path);
    return st ? stampOf(*st) : QString();
}

QString fileIdentity(const QString& path)
{
    const std::optional<struct stat> st = statOf(path);
    // Device, then inode, then the stamp. A file renamed over another has a new inode even when
    // its size and time match.
    return st ? QString("%1:%2:%3").arg(st->st_dev).arg(st->st_ino).arg(stampOf(*st)) : QString();
}

QString inDoubtFolder(const QString& dropFolderPath) { return QDir(dropFolderPath).filePath("EnDuda"); }

DropFolderTurn::DropFolderTurn(const QString& folder)
{
    // The lock is on the folder itself: nothing is added to what the back office sees there.
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened cannot have its files read either: the pass says so.
    taken_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

// Closing the descriptor releases the flock. The kernel also releases it when the process ends.
DropFolderTurn::~DropFolderTurn()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString dropFolder() { return settings().text("import/dropFolder", settings().dataFolder() + "/FacturaFiscal"); }

DropFolderWatch::Look DropFolderWatch::look()
{
    struct Entry {
        QString path;
        QString name;
        Seen seen;
    };
    // NoSort is used because the entries are sorted below by time. Hidden files are listed as
    // well.
    const QDir folder(folder_, "*." + suffix_, QDir::NoSort, QDir::Files | QDir::Hidden);
    QVector<Entry> entries;
    for (const QString& name : folder.entryList()) {
        const QString path = folder.filePath(name);
        struct stat st {};
        // The marker file is skipped whatever its case. A file that vanished between the listing
        // and stat is skipped too.
        if (name.compare(kMarker, Qt::CaseInsensitive) == 0 || ::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        entries.append({path, name, {st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec}});
    }
    // Oldest modification first, ties broken by name. The first ready entry in this order is
    // therefore the oldest.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.seen.modifiedNs != b.seen.modifiedNs ? a.seen.modifiedNs < b.seen.modifiedNs : a.name < b.name;
    });
    Look result;
    QHash<QString, Seen> now;
    for (const Entry& e : entries) {
        now.insert(e.path, e.seen);
        result.anyFile = true;
        // A path first seen in this look has no entry. value() then gives Seen{-1, 0}, which no
        // real size equals, so the file waits one look. If a file was seen as {100, t} and is now
        // {200, t2}, it is recorded again and stays not ready.
        if (result.readyPath.isEmpty() && seen_.value(e.path) == e.seen)
            result.readyPath = e.path;
    }
    // Replacing the map forgets files that have left, so a file that reappears must again stay
    // still for one look.
    seen_ = now;
    return result;
}

// Deleting or renaming needs write permission on the containing folder. The archive sub-folder is
// checked only when it already exists, because removePrinted creates it otherwise.
void checkRemovable(const QString& path, bool archiveWhenMarked)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    QString blocked;
    if (!QFileInfo(folder).isWritable())
        blocked = folder;
    else if (archives(folder, archiveWhenMarked) && QFileInfo::exists(QDir(folder).filePath(kArchive)) &&
             !QFileInfo(QDir(folder).filePath(kArchive)).isWritable())
        blocked = QDir(folder).filePath(kArchive);
    if (!blocked.isEmpty())
        throw AppError(QString("No se imprime el archivo %1: la carpeta %2 no admite cambios, y un documento impreso "
                               "debe salir de la carpeta de entrada para no imprimirse otra vez. Corrija los permisos.")
                           .arg(file.fileName(), blocked));
}

void removePrinted(const QString& path, bool archiveWhenMarked)
{
    const QFileInfo file(path);
    if (!file.exists())
        return;  // it left already (the print journal finished a document found printed)
    QFile f(path);
    bool done = false;
    if (archives(file.absolutePath(), archiveWhenMarked)) {
        QDir folder(file.absolutePath());
        // A failed creation shows up below as a failed rename, with the file's error string.
        folder.mkpath(kArchive);
        done = f.rename(freeArchiveName(QDir(folder.filePath(kArchive)), file));
    } else {
        done = f.remove();
    }
    if (!done)
        throw AppError(QString("El documento del archivo %1 se imprimio, pero el archivo no salio de la carpeta (%2). "
                               "Retirelo antes de volver a abrir, para que no se imprima otra vez.")
                           .arg(file.fileName(), f.errorString()));
}

bool removePrintedIfUnchanged(const QString& path, bool archiveWhenMarked, const QString& takenIdentity)
{
    const QString now = fileIdentity(path);
    // An empty identity means the file has gone; removePrinted then returns at once. Any other
    // differing identity is a new file under the same name, and it is left in place.
    if (!now.isEmpty() && now != takenIdentity)
        return false;
    removePrinted(path, archiveWhenMarked);
    return true;
}

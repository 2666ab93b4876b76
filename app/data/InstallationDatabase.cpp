#include "InstallationDatabase.h"

#include "Errors.h"
#include "Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// An exclusive lock on a folder for as long as the object lives; the system drops it
// when the process ends, however it ends.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw AppError(QString("no se puede reservar la carpeta %1: %2").arg(folder, systemError()));
    }
    ~FolderLock() { ::close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Makes what was written to `path` (a file or a folder's list of names) survive a power cut.
void syncToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const QString error = systemError();
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw AppError(QString("no se puede asegurar %1 en el disco: %2").arg(path, error));
}

// A second name for the finished file, which fails rather than replace anything there.
void moveIntoPlace(const QString& building, const QString& path)
{
    if (::link(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString error = systemError();
        QFile::remove(building);
        throw AppError(QString("no se puede poner la base de datos nueva en %1: %2").arg(path, error));
    }
    QFile::remove(building);
}
}

QString databaseUnderConstruction(const QString& path) { return path + ".creando"; }

DatabaseCreation ensureInstallationDatabase(const QString& path, const QString& password, bool forcedWrites)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(QString("no se puede crear la carpeta %1").arg(folder));
    const FolderLock turn(folder);
    const QString building = databaseUnderConstruction(path);
    if (QFileInfo::exists(building) && !QFile::remove(building))
        throw AppError(QString("no se puede quitar %1, que dejó un inicio interrumpido").arg(building));
    if (QFileInfo::exists(path))
        return DatabaseCreation::AlreadyThere;
    const QString error = createInstallationDatabase(building, password, forcedWrites);
    if (!error.isEmpty())
        throw AppError(error);
    syncToDisk(building);
    moveIntoPlace(building, path);
    syncToDisk(folder);
    return DatabaseCreation::Created;
}

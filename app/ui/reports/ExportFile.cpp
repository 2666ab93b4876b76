/*
 * Writes a file under a random hidden name in the target's folder, lets the caller fill it, then
 * renames it over the target and leaves it readable and writable by the owner only. Any failure
 * throws AppError naming the target, and the private file is removed as the temporary object
 * unwinds.
 */
#include "ExportFile.h"

#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

void writeExportFile(const QString& path, const std::function<void(const QString& privatePath)>& write)
{
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    file.setAutoRemove(true);
    if (!file.open())
        throw AppError(QString("ERROR: No se puede crear el archivo \"%1\": %2").arg(path, file.errorString()));
    // Closed so the callback can reopen the file by its name; the file itself stays on disk under
    // that name.
    file.close();
    try {
        write(file.fileName());
    } catch (const AppError& e) {
        throw AppError(QString("ERROR: No se puede escribir el archivo \"%1\": %2").arg(path, e.message()));
    }
    // rename() replaces the name itself: a link left there is not followed.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw AppError(QString("ERROR: No se puede escribir el archivo \"%1\": %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Turned off once renamed, so the destructor does not try to remove the file under the name it
    // still holds.
    file.setAutoRemove(false);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

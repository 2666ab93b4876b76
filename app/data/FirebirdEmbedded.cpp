#include "FirebirdEmbedded.h"

#include "FirebirdErrors.h"
#include "firebird/FirebirdStatus.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <clocale>
#include <dlfcn.h>
#include <ibase.h>
#include <langinfo.h>

namespace {
QString statusText(const ISC_STATUS* status) { return explainEngineError(FirebirdStatus::textOf(status)); }

bool writeIfDifferent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == content)
        return true;
    file.close();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The client library's own folder of character sets (the Debian layout beside the library,
// else the engine's usual install folders).
QString systemCharacterSetFolder()
{
    Dl_info library{};
    QStringList candidates;
    if (dladdr(reinterpret_cast<void*>(&isc_attach_database), &library) && library.dli_fname)
        candidates << QFileInfo(QFile::decodeName(library.dli_fname)).absolutePath() + "/firebird/3.0/intl";
    candidates << "/usr/lib/firebird/3.0/intl" << "/opt/firebird/intl";
    for (const QString& folder : candidates)
        if (QFileInfo(folder + "/fbintl.conf").exists())
            return folder;
    return {};
}

bool isCurrentCopy(const QFileInfo& source, const QFileInfo& copy)
{
    return copy.exists() && !copy.isSymLink() && copy.size() == source.size() &&
           copy.lastModified() >= source.lastModified();
}

// Every character set but UTF8 and NONE (WIN1252 and the like, which older databases use)
// lives in the engine's "intl" folder under its root. The engine does not follow a link
// to the system's folder, so the files are copied; a copy is replaced whole.
QString copyCharacterSets(const QString& root)
{
    const QString source = systemCharacterSetFolder();
    if (source.isEmpty())
        return {};  // UTF8 databases need none; an older one then says what is missing
    const QString target = root + "/intl";
    if (!QDir().mkpath(target))
        return QString("no se puede crear la carpeta %1").arg(target);
    for (const QFileInfo& file : QDir(source).entryInfoList(QDir::Files)) {
        const QString copy = target + "/" + file.fileName();
        if (isCurrentCopy(file, QFileInfo(copy)))
            continue;
        const QString partial = copy + ".copia";
        QFile::remove(partial);
        const bool copied = QFile::copy(file.absoluteFilePath(), partial) &&
                            QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                               QFile::ReadOther);
        QFile::remove(copy);
        if (!copied || !QFile::rename(partial, copy))
            return QString("no se puede copiar %1 en %2").arg(file.absoluteFilePath(), target);
    }
    return {};
}

// Paths reach the client library as UTF-8 (Qt's file names), and the library reads them
// in the locale's character set; with no locale set (a service, a kiosk start) that is
// plain ASCII and every accented folder name fails. Only the character type changes.
void readPathsAsUtf8()
{
    if (QByteArray(nl_langinfo(CODESET)) != "UTF-8")
        std::setlocale(LC_CTYPE, "C.UTF-8");
}
}

QString engineRoomProblem(const QString& folder, qint64 neededBytes)
{
    const QStorageInfo disk(folder);
    if (!disk.isValid() || disk.bytesAvailable() >= neededBytes)
        return {};
    return QString("el disco de la carpeta %1 esta lleno (quedan %2 KB libres); el motor de la base de datos "
                   "necesita al menos %3 MB para sus archivos de trabajo. Libere espacio en ese disco y vuelva a "
                   "abrir el programa")
        .arg(folder)
        .arg(disk.bytesAvailable() / 1024)
        .arg(neededBytes / (1024 * 1024));
}

QString prepareFirebirdEnvironment(const QString& dataFolder)
{
    // The engine reads its set-up once per process.
    static bool prepared = false;
    if (prepared)
        return {};
    const QString root = dataFolder + "/firebird";
    const QString lock = root + "/lock";
    const QString tmp = root + "/tmp";
    readPathsAsUtf8();
    for (const QString& folder : {root, lock, tmp})
        if (!QDir().mkpath(folder))
            return QString("no se puede crear la carpeta %1").arg(folder);
    if (const QString full = engineRoomProblem(lock, kEngineRoomBytes); !full.isEmpty())
        return full;
    if (!writeIfDifferent(root + "/firebird.conf", "ServerMode = SuperClassic\n"))
        return QString("no se puede escribir %1/firebird.conf").arg(root);
    if (const QString copied = copyCharacterSets(root); !copied.isEmpty())
        return copied;
    qputenv("FIREBIRD", QFile::encodeName(root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    qputenv("FIREBIRD_TMP", QFile::encodeName(tmp));
    prepared = true;
    return {};
}

QString createFirebirdDatabase(const QString& path)
{
    if (QFileInfo::exists(path))
        return QString("el archivo %1 ya existe").arg(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString("no se puede crear la carpeta de %1").arg(path);
    QString quoted = path;
    quoted.replace('\'', "''");
    const QByteArray sql =
        "CREATE DATABASE '" + quoted.toUtf8() + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        return statusText(status);
    isc_detach_database(status, &db);
    return setForcedWrites(path, false);
}

QString setForcedWrites(const QString& path, bool on)
{
    const QByteArray user = "SYSDBA";
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    const QByteArray name = QFile::encodeName(path);
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, name.constData(), &db, static_cast<short>(dpb.size()), dpb.constData()))
        return statusText(status);
    isc_detach_database(status, &db);
    return {};
}

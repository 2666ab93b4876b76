#include "FirebirdEmbedded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

namespace {
QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS* vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector)) {
        if (!text.isEmpty())
            text += ' ';
        text += QString::fromUtf8(buffer);
    }
    return text;
}

bool writeIfDifferent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == content)
        return true;
    file.close();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}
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
    for (const QString& folder : {root, lock, tmp})
        if (!QDir().mkpath(folder))
            return QString("no se puede crear la carpeta %1").arg(folder);
    if (!writeIfDifferent(root + "/firebird.conf", "ServerMode = SuperClassic\n"))
        return QString("no se puede escribir %1/firebird.conf").arg(root);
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

/*
 * Reads and writes the style file "TARNEL.INI" and writes the spooler's "config.dat". Both are
 * converted with fromAnsi/toAnsi, and any read or write failure throws AppError.
 */
#include "StartupFiles.h"

#include "Ansi.h"
#include "Errors.h"
#include "TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString readStyle(const QString& folder, const QString& fallback)
{
    QFile file(QDir(folder).filePath("TARNEL.INI"));
    if (!file.exists())
        return fallback;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QString("No se puede leer %1: %2").arg(file.fileName(), file.errorString()));
    // Only the first line is read; the rest of the file is ignored.
    return styleFromIni(file.readLine());
}

QString styleFromIni(const QByteArray& content)
{
    // With no newline, indexOf gives -1 and left(-1) keeps the whole content.
    QString line = fromAnsi(content.left(content.indexOf('\n'))).remove('\r');
    const qsizetype equals = line.indexOf('=');
    if (equals >= 0)
        line = line.mid(equals + 1);
    return QuitarEspacios(line);
}

namespace {
void writeAnsiFile(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    const QByteArray bytes = toAnsi(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QString("No se puede escribir %1: %2").arg(path, file.errorString()));
}
}

void writeStyle(const QString& folder, const QString& style)
{
    writeAnsiFile(QDir(folder).filePath("TARNEL.INI"), "STYLE=" + style + "\r\n");
}

void writeSpoolerConfig(const QString& folder, const QString& port)
{
    const QString path = QDir(folder).filePath("config.dat");
    if (QFile::exists(path) && !QFile::remove(path))
        throw AppError(QString("No se puede reemplazar %1").arg(path));
    // For port "COM1" the file holds "<COM1>", "<INFILE.TXT>" and "<DEBUG,N>", each ending in CR
    // LF; an empty port gives "<>".
    writeAnsiFile(path, "<" + port + ">\r\n<INFILE.TXT>\r\n<DEBUG,N>\r\n");
}

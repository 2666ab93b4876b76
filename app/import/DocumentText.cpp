/*
 * Loads a document file within a size limit, splits its decoded text into numbered, non-blank
 * lines of fields, and reads those fields through FieldReader. readDocumentFile supplies the bytes
 * that splitDocumentLines takes; FieldReader then checks each line's field count and each field's
 * form. Every failure throws an AppError that names the file, and the line and field where they
 * are known.
 */
#include "DocumentText.h"

#include "ConversionRules.h"
#include "Errors.h"
#include "SourceText.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {
// A value quoted in a message: short and printable.
QString shown(const QString& value)
{
    QString s = value.left(20);
    // Characters that cannot be printed become '?', so "12a", a tab and "b" show as '12a?b';
    // longer values end in "...".
    for (QChar& c : s)
        if (!c.isPrint())
            c = '?';
    return "'" + s + (value.size() > 20 ? "...'" : "'");
}
}

QByteArray readDocumentFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto tooLarge = [&name](qint64 size) {
        return AppError(QString("El archivo %1 tiene %2 bytes; un documento no puede pasar de %3 bytes.")
                            .arg(name, QString::number(size), QString::number(kMaxDocumentFileBytes)));
    };
    QFile file(path);
    // The size is checked before opening, and reading one byte past the limit catches a file that
    // grew in the meantime.
    if (file.size() > kMaxDocumentFileBytes)
        throw tooLarge(file.size());
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QString("No se puede leer el archivo %1: %2").arg(name, file.errorString()));
    const QByteArray bytes = file.read(kMaxDocumentFileBytes + 1);
    if (bytes.size() > kMaxDocumentFileBytes)
        throw tooLarge(file.size());
    return bytes;
}

QVector<SourceLine> splitDocumentLines(const QByteArray& bytes, const QString& fileName, QChar separator)
{
    // A zero byte marks the file as not text.
    if (bytes.contains('\0'))
        throw AppError(QString("El archivo %1 no es un archivo de texto.").arg(fileName));
    const QStringList texts = decodeSourceText(bytes).split('\n');
    QVector<SourceLine> lines;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QString text = texts[i];
        if (text.endsWith('\r'))
            text.chop(1);
        // Blank lines are skipped, but the number stored with each line is its position in the
        // file, so messages point at the right line.
        if (text.trimmed().isEmpty())
            continue;
        // The length is measured after a trailing carriage return is removed.
        if (text.size() > kMaxLineCharacters)
            throw AppError(QString("Archivo %1, linea %2: la linea tiene %3 caracteres; el maximo es %4.")
                               .arg(fileName, QString::number(i + 1), QString::number(text.size()),
                                    QString::number(kMaxLineCharacters)));
        lines.append({static_cast<int>(i + 1), text.split(separator)});
    }
    if (lines.isEmpty())
        throw AppError(QString("El archivo %1 esta vacio.").arg(fileName));
    return lines;
}

void FieldReader::fail(const QString& cause) const { throw AppError(where_ + ": " + cause); }

QString FieldReader::name(int field) const
{
    if (naming_ == Naming::Field)
        return QString("el campo %1").arg(field);
    // Column naming uses letters: field 0 is column A, field 2 is column C.
    return QString("la columna %1").arg(QChar('A' + field));
}

void FieldReader::require(int count) const
{
    if (fields_.size() < count)
        fail(QString("faltan %1 (tiene %2, se esperan %3).")
                 .arg(naming_ == Naming::Field ? "campos" : "columnas")
                 .arg(fields_.size())
                 .arg(count));
}

Money FieldReader::rounded(int field, const QString& meaning, int decimals, bool emptyIsZero) const
{
    const QString value = text(field);
    // With emptyIsZero, a blank field reads as zero instead of failing.
    if (emptyIsZero && value.trimmed().isEmpty())
        return Money();
    const std::optional<Money> parsed = parseSourceNumber(value, decimals);
    if (!parsed)
        fail(QString("%1 (%2) %3 no es un numero valido.").arg(name(field), meaning, shown(value)));
    return *parsed;
}

int FieldReader::whole(int field, const QString& meaning) const
{
    const QString value = text(field);
    const std::optional<qint64> parsed = parseWholeNumber(value);
    // A value that fits 64 bits but not an int, such as 3000000000, is refused like text that is
    // not a number.
    if (!parsed || *parsed < std::numeric_limits<int>::min() || *parsed > std::numeric_limits<int>::max())
        fail(QString("%1 (%2) %3 no es un numero entero.").arg(name(field), meaning, shown(value)));
    return static_cast<int>(*parsed);
}

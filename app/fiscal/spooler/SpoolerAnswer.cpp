/*
 * Turns the raw bytes of a spooler answer file into text lines, and pulls typed fields out of one
 * line. Each reader throws AppError naming the offending text when a field is absent or malformed.
 * answerInteger and answerDate both go through answerField, which goes through answerFields, so
 * every field read splits the line again. spoolerStatusText maps a status code to the failure text
 * shown to the operator.
 */
#include "SpoolerAnswer.h"

#include "Ansi.h"
#include "Errors.h"
#include "TextHelpers.h"

#include <array>

QStringList answerLines(const QByteArray& content)
{
    QStringList lines;
    for (const QString& line : fromAnsi(content).split("\n")) {
        // Removing CR makes CR LF and LF endings give the same line, and a line holding only
        // blanks is then dropped.
        const QString clean = QString(line).remove('\r');
        if (!clean.trimmed().isEmpty())
            lines << clean;
    }
    return lines;
}

QStringList answerFields(const QString& line)
{
    // For "<ESTADO,0,3>" this gives "ESTADO", "0" and "3": the enclosing angle brackets go, and
    // the rest is split at commas.
    return PartirTexto(line.mid(1, line.size() - 2), ",");
}

QString answerField(const QString& line, int index)
{
    const QStringList fields = answerFields(line);
    if (index >= fields.size())
        throw AppError(QString("Respuesta del spooler sin el campo %1: %2").arg(index).arg(line));
    return fields[index];
}

int answerInteger(const QString& line, int index)
{
    const QString text = answerField(line, index);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QString("'%1' no es un valor entero valido").arg(text));
    return value;
}

QDate answerDate(const QString& line, int index)
{
    const QString text = answerField(line, index);
    const QDate date = QDate::fromString(text, "ddMMyyyy");
    // The length check accepts only exactly eight characters, whatever the date parser would
    // accept.
    if (text.size() != 8 || !date.isValid())
        throw AppError(QString("'%1' no es una fecha valida").arg(text));
    return date;
}

QString spoolerStatusText(int code)
{
    static const std::array<const char*, 11> texts{
        "",
        "Tapa",
        "Sensor de temperatura del cabezal",
        "Error no recuperable",
        "Cortadora de Papel",
        "Buffer overflow",
        "Sensor de fin de papel",
        "Sensor de Ausencia de Papel",
        "Detección en estación TOF",
        "Detección en estación COF",
        "Detección en estación BOF",
    };
    // A code outside 0 to 10 gives "No definido." instead of reading past the table.
    if (code < 0 || code >= static_cast<int>(texts.size()))
        return "No definido.";
    return QString::fromUtf8(texts[static_cast<size_t>(code)]);
}

#pragma once
// Document files written by other programs, read line by line and field by field. A
// file that is too large, not text, empty or has an overlong line is refused before
// any of it is used, with the file (and line) named in the message.
#include "Money.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// One document is a few hundred lines at most; anything far larger is not a document.
inline constexpr qint64 kMaxDocumentFileBytes = 2 * 1024 * 1024;
inline constexpr int kMaxLineCharacters = 4000;

// The whole file; refuses a missing, unreadable or too large one.
QByteArray readDocumentFile(const QString& path);

struct SourceLine {
    int number = 0;  // 1 for the file's first line
    QStringList fields;
};
// The lines that are not blank, split at `separator`. Refuses binary content, a file
// without lines and a line longer than kMaxLineCharacters.
QVector<SourceLine> splitDocumentLines(const QByteArray& bytes, const QString& fileName, QChar separator);

// The fields of one line or sheet row, with messages that say where the bad value is.
class FieldReader {
public:
    // How a field is named in messages: "campo 10" in text files, "columna K" in sheets.
    enum class Naming { Field, Column };
    // `where` opens every message: "Archivo F1.txt, linea 3".
    FieldReader(const QString& where, const QStringList& fields, Naming naming = Naming::Field)
        : where_(where), fields_(fields), naming_(naming)
    {
    }

    // Refuses a line with fewer than `count` fields.
    void require(int count) const;
    QString text(int field) const { return fields_.value(field); }
    bool isEmpty(int field) const { return text(field).trimmed().isEmpty(); }
    // A number (see parseSourceNumber); an empty field is 0 when `emptyIsZero`.
    Money number(int field, const QString& meaning, bool emptyIsZero = false) const
    {
        return rounded(field, meaning, Money::kScale, emptyIsZero);
    }
    // The same rounded once, from the field's own digits, to `decimals`.
    Money rounded(int field, const QString& meaning, int decimals, bool emptyIsZero = false) const;
    // A whole number that fits an int.
    int whole(int field, const QString& meaning) const;
    [[noreturn]] void fail(const QString& cause) const;

private:
    QString name(int field) const;

    QString where_;
    QStringList fields_;
    Naming naming_;
};

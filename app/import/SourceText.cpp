/*
 * Decodes strict UTF-8, dropping a leading byte-order mark, and falls back to fromAnsi on any
 * invalid byte.
 */
#include "SourceText.h"

#include "Ansi.h"

#include <QStringDecoder>

QString decodeSourceText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return fromAnsi(bytes);
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

/*
 * String helpers that return edited copies, except ReemplazarTexto, which changes its argument in
 * place. Trim and TrimRight treat every code unit at or below the space character as removable.
 */
#include "TextHelpers.h"

void ReemplazarTexto(QString& s, const QString& oldText, const QString& newText)
{
    // Equal texts would loop forever, and an empty search text matches at every position, so in
    // both cases s is left untouched.
    if (oldText == newText || oldText.isEmpty())
        return;
    if (newText.contains(oldText)) {
        // Restarting from the beginning would never end; one pass gives the intended text.
        s.replace(oldText, newText);
        return;
    }
    // Each pass searches from the start again, so replacing "aa" with "a" turns "aaaa" into "a"
    // rather than "aa".
    for (qsizetype p = s.indexOf(oldText); p >= 0; p = s.indexOf(oldText))
        s.replace(p, oldText.size(), newText);
}

QString QuitarComillasComas(const QString& s)
{
    QString result = s;
    result.remove('\'').remove('"').remove(',');
    return result;
}

QString QuitarEspacios(const QString& s)
{
    QString result = s;
    return result.remove(' ');
}

QStringList PartirTexto(const QString& s, const QString& separator)
{
    if (separator.isEmpty())
        return {s};
    return s.split(separator, Qt::KeepEmptyParts);
}

namespace {
bool isBlankOrControl(QChar c) { return c.unicode() <= ' '; }
}

QString Trim(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlankOrControl(s[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

QString TrimRight(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlankOrControl(s[end - 1]))
        --end;
    return s.left(end);
}

#pragma once
// Text helpers shared by the transaction, printing and import code.
#include <QString>
#include <QStringList>

// Replaces every occurrence of `oldText` in `s` by `newText`, restarting the search
// at the beginning after each replacement (so `newText` must not contain `oldText`).
void ReemplazarTexto(QString& s, const QString& oldText, const QString& newText);
// Removes every single quote, double quote and comma.
QString QuitarComillasComas(const QString& s);
// Removes every space character.
QString QuitarEspacios(const QString& s);
// Splits on the separator; a text ending with the separator gives an empty last item,
// and an empty text gives one empty item.
QStringList PartirTexto(const QString& s, const QString& separator);
// Removes leading and trailing blanks and control characters.
QString Trim(const QString& s);
// Removes trailing blanks and control characters only.
QString TrimRight(const QString& s);

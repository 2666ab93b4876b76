#pragma once
// Text files written by other programs. A back office on Windows often writes its
// files in Windows-1252; a newer one in UTF-8. Both must give the same accented names.
#include <QByteArray>
#include <QString>

// Valid UTF-8 is read as UTF-8 (a leading byte-order mark dropped); anything else as
// Windows-1252.
QString decodeSourceText(const QByteArray& bytes);

#pragma once
// The Windows-1252 code page that printers, spoolers and their files speak.
#include <QByteArray>
#include <QString>

// Characters without a Windows-1252 form become '?'.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

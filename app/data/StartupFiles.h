#pragma once
// The two small files of the start: the style in "TARNEL.INI" and the spooler's "config.dat".
#include <QString>

// The style named by the first line of "TARNEL.INI" in `folder`: everything after the
// first "=", without any space (the whole line when it has no "="). A missing file
// gives `fallback`; an unreadable one throws AppError.
QString readStyle(const QString& folder, const QString& fallback);
// The style named by the content of a "TARNEL.INI" file, as above.
QString styleFromIni(const QByteArray& content);
// Rewrites "TARNEL.INI" in `folder` with the single line "STYLE=" + style.
void writeStyle(const QString& folder, const QString& style);
// Deletes and rewrites "config.dat" in `folder` (Windows-1252, CR LF). Throws AppError.
void writeSpoolerConfig(const QString& folder, const QString& port);

inline constexpr const char* kDefaultStyle = "Office2007Blue";

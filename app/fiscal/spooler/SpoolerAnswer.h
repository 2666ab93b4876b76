#pragma once
// Reading the spooler's answer lines: "<TAG,field,...>", fields numbered from 0.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The lines of an answer file's content (Windows-1252, lines ended by CR LF or LF), empty ones
// left out.
QStringList answerLines(const QByteArray& content);

// The fields of one answer line: the first and last character dropped, split at every comma.
QStringList answerFields(const QString& line);

// Field `index` of `line`; throws AppError naming the line when it has fewer fields.
QString answerField(const QString& line, int index);
// The same field read as an integer or as a DDMMYYYY date; throws AppError when it is not one.
int answerInteger(const QString& line, int index);
QDate answerDate(const QString& line, int index);

// The failure text of a printer status code; empty for 0 (ready).
QString spoolerStatusText(int code);

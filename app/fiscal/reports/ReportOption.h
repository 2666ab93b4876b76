#pragma once
// `tarnelkav --report x|z`: the X or Z report of the company's printer without a window,
// for a scripted closing of the day.
#include <QCommandLineOption>
#include <QString>

QCommandLineOption reportOption();

// Starts the program's data, checks the printer and sends the report. The exit status:
// 0 when the printer took it, 1 otherwise (the reason on standard error), 2 for a report
// name other than x or z.
int runReportOption(const QString& which);

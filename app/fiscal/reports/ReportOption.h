#pragma once
// `tarnelkav --report x|z`: the X or Z report of the company's printer without a window,
// for a scripted closing of the day.
#include <QCommandLineOption>
#include <QString>
#include <QStringList>
#include <optional>

QCommandLineOption reportOption();

// Checked before anything starts. A Z report closes the fiscal day and cannot be undone, so
// an unclear request is never guessed at: no name after --report, two different names, or
// --report beside --service give the reason on standard error and status 2, and nothing
// reaches the printer. Nothing when the request is clear or there is none.
std::optional<int> refuseUnclearReport(const QStringList& arguments, const QStringList& names, bool withService);

// Starts the program's data, checks the printer and sends the report. The exit status:
// 0 when the printer took it, 1 otherwise (the reason on standard error), 2 for a report
// name other than x or z.
int runReportOption(const QString& which);

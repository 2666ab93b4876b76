/*
 * Carries one file-based exchange with a spooler program, with every path derived from the cleaned
 * folder_. writeRequest clears the old answer and both spellings of the request, then writes the
 * records. run or startDetached then launches the program in that folder, and readAnswer parses
 * the answer file it leaves. The request must be written before the program runs, because the
 * program reads it from disk.
 */
#include "SpoolerExchange.h"

#include "Ansi.h"
#include "Errors.h"
#include "SpoolerAnswer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace {
const char* const kRequestFile = "infiles/INFILE.TXT";
// The simulator looks for this spelling first; one left behind would shadow our request.
const char* const kShadowRequestFile = "infiles/INFILE.txt";
const char* const kAnswerFile = "outfiles/OUT_INFILE.TXT";
constexpr int kPollMs = 50;

void removeFile(const QString& path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        throw AppError(QString("No se puede borrar %1").arg(path));
}

QString oneLine(QString record)
{
    // Every character below a space, such as CR, LF or tab, becomes a space, so one record can
    // never split into two lines of the request file.
    for (QChar& c : record)
        if (c.unicode() < ' ')
            c = ' ';
    return record;
}
}

SpoolerExchange::SpoolerExchange(const QString& folder, SpoolerProgram program)
    : folder_(QDir::cleanPath(folder)), program_(std::move(program))
{
}

QString SpoolerExchange::requestPath() const { return folder_ + "/" + kRequestFile; }
QString SpoolerExchange::answerPath() const { return folder_ + "/" + kAnswerFile; }

void SpoolerExchange::deleteRequest() const
{
    removeFile(requestPath());
    removeFile(folder_ + "/" + kShadowRequestFile);
}

void SpoolerExchange::deleteAnswer() const { removeFile(answerPath()); }

void SpoolerExchange::writeRequest(const QStringList& records) const
{
    deleteAnswer();
    deleteRequest();
    // Creating both subfolders lets the first exchange in a fresh working folder write its request
    // and receive an answer.
    QDir(folder_).mkpath("infiles");
    QDir(folder_).mkpath("outfiles");
    QString text;
    for (const QString& record : records)
        text += oneLine(record) + "\r\n";
    const QByteArray bytes = toAnsi(text);
    // QSaveFile writes to a temporary file and renames it on commit, so the spooler never reads a
    // half-written request. An open, short write or commit failure throws with the file's error
    // text.
    QSaveFile file(requestPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QString("No se puede escribir %1: %2").arg(requestPath(), file.errorString()));
}

bool SpoolerExchange::run() const
{
    QProcess process;
    process.setWorkingDirectory(folder_);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program_.path, program_.arguments);
    if (!process.waitForStarted(-1))
        return false;
    // The process is polled every 50 ms with no overall time limit. processEvents runs only when a
    // QCoreApplication exists, so the wait also works without one.
    while (process.state() != QProcess::NotRunning) {
        process.waitForFinished(kPollMs);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool SpoolerExchange::startDetached() const
{
    // The third argument sets the working folder, and the started program is not tied to this
    // object's lifetime.
    return QProcess::startDetached(program_.path, program_.arguments, folder_);
}

std::optional<QStringList> SpoolerExchange::readAnswer() const
{
    QFile file(answerPath());
    // A missing file gives nothing, which callers distinguish from an existing empty file that
    // gives an empty list.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QString("No se puede leer %1: %2").arg(answerPath(), file.errorString()));
    return answerLines(file.readAll());
}

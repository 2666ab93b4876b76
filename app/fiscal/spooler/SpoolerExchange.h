#pragma once
// One request/answer cycle with a spooler program, in the working folder:
// "infiles/INFILE.TXT" in, "outfiles/OUT_INFILE.TXT" out, Windows-1252 with CR LF.
#include "SpoolerModel.h"

#include <QString>
#include <QStringList>
#include <optional>

class SpoolerExchange {
public:
    // `folder` is the working folder (with or without a trailing separator).
    SpoolerExchange(const QString& folder, SpoolerProgram program);

    QString requestPath() const;
    QString answerPath() const;

    // Deletes the previous answer, so a stale one is never read as new, and rewrites the
    // request with these records. Control characters inside a record become spaces: a record
    // is one line. Throws AppError when the file cannot be written.
    void writeRequest(const QStringList& records) const;
    void deleteRequest() const;
    void deleteAnswer() const;

    // Starts the program and waits for its end without a time limit, keeping the event loop
    // running (no user input). False when the program could not be started.
    bool run() const;
    // Starts the program without waiting. False when it could not be started.
    bool startDetached() const;

    // The lines of the answer file, empty ones left out; nothing when there is no answer file.
    std::optional<QStringList> readAnswer() const;

private:
    QString folder_;
    SpoolerProgram program_;
};

#pragma once
// Reading a secret so that it never stands on the command line (where every user sees it in
// the process list and the shell keeps it in its history).
#include <QString>
#include <optional>

// One line from standard input. On a terminal the prompt goes to standard error, the typing
// is not echoed and the secret is asked twice, so a typing error is not stored. Nothing is
// returned (and `problem` says why) for an empty or over-long line, two typings that differ,
// or no input at all.
std::optional<QString> readSecret(const QString& prompt, QString& problem);

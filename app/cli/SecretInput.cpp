#include "SecretInput.h"

#include <QTextStream>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr std::size_t kLongestSecret = 256;

// Echo off for as long as it lives; the terminal gets its own settings back whatever happens.
class EchoOff {
public:
    EchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

// A line without its end; nothing at the end of the input. `tooLong` tells that the line ran past
// `kLongestSecret`.
std::optional<std::string> readLine(bool& tooLong)
{
    std::string line;
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) {
        if (line.size() == kLongestSecret) {
            tooLong = true;
            continue;  // the rest of the line is read and dropped
        }
        line.push_back(static_cast<char>(c));
    }
    if (line.empty() && std::feof(stdin))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<QString> typedLine(const QString& prompt, bool onTerminal, QString& problem)
{
    if (onTerminal)
        QTextStream(stderr) << prompt << Qt::flush;
    bool tooLong = false;
    const std::optional<std::string> line = readLine(tooLong);
    if (!line) {
        problem = "No se recibio ningun valor en la entrada estandar.";
        return std::nullopt;
    }
    if (tooLong) {
        problem = QString("El valor pasa de %1 caracteres.").arg(kLongestSecret);
        return std::nullopt;
    }
    return QString::fromStdString(*line);
}
}

std::optional<QString> readSecret(const QString& prompt, QString& problem)
{
    const bool onTerminal = isatty(STDIN_FILENO) == 1;
    const EchoOff echoOff;  // does nothing when standard input is not a terminal
    std::optional<QString> secret = typedLine(prompt + ": ", onTerminal, problem);
    if (secret && secret->isEmpty()) {
        problem = "El valor no puede estar vacio.";
        return std::nullopt;
    }
    if (secret && onTerminal) {
        const std::optional<QString> again = typedLine("Repita " + prompt.toLower() + ": ", onTerminal, problem);
        if (!again)
            return std::nullopt;
        if (*again != *secret) {
            problem = "Los dos valores escritos no coinciden; no se guardo nada.";
            return std::nullopt;
        }
    }
    return secret;
}

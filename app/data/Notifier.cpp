/*
 * Keeps the process-wide notifier pointer. When none is installed, notifier() falls back to a
 * headless instance. The headless and recording notifiers both answer without waiting: the first
 * logs to standard error and declines, the second records and replays queued answers.
 */
#include "Notifier.h"

#include <QTextStream>

namespace {
HeadlessNotifier& headless()
{
    // Built on first use and never replaced; setNotifier(nullptr) falls back to it.
    static HeadlessNotifier instance;
    return instance;
}
Notifier* current = nullptr;
}

Notifier& notifier() { return current ? *current : headless(); }

Notifier* setNotifier(Notifier* n)
{
    Notifier* previous = current;
    current = n;
    return previous;
}

void HeadlessNotifier::message(const QString& text, Kind kind)
{
    // Indexed by the order of Kind: Information, Warning, Error.
    static const char* const labels[] = {"info", "warning", "error"};
    QTextStream(stderr) << "tarnelkav " << labels[static_cast<int>(kind)] << ": " << text << '\n';
}

bool HeadlessNotifier::confirm(const QString& text)
{
    message(text + " (no)", Kind::Warning);
    return false;
}

std::optional<QString> HeadlessNotifier::input(const QString& caption, const QString& prompt, const QString&, bool)
{
    message(caption + ": " + prompt + " (cancelled)", Kind::Warning);
    return std::nullopt;
}

void RecordingNotifier::message(const QString& text, Kind) { messages << text; }

bool RecordingNotifier::confirm(const QString& text)
{
    confirmations << text;
    // Answers are consumed in the order they were queued; once the queue is empty, every
    // confirmation is refused.
    return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

std::optional<QString> RecordingNotifier::input(const QString& caption, const QString& prompt, const QString&, bool)
{
    prompts << caption + ": " + prompt;
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
}

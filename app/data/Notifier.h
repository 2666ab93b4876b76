#pragma once
// Everything the program asks or tells the operator goes through here, so the same
// rules run in a window (message boxes), headless (log lines) and in tests (recorded,
// scripted answers) without ever blocking.
#include <QString>
#include <QStringList>
#include <optional>

class Notifier {
public:
    enum class Kind { Information, Warning, Error };
    virtual ~Notifier() = default;
    virtual void message(const QString& text, Kind kind = Kind::Information) = 0;
    virtual bool confirm(const QString& text) = 0;
    // Empty optional = the operator cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& initial = {}, bool secret = false) = 0;
};

// The process-wide notifier; a headless one until a window or a test installs another.
Notifier& notifier();
// Installs `n` (not owned) and returns the previous one; nullptr restores the headless one.
Notifier* setNotifier(Notifier* n);

// Writes messages to standard error; confirms nothing and answers no input.
class HeadlessNotifier : public Notifier {
public:
    void message(const QString& text, Kind kind) override;
    bool confirm(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                 bool secret) override;
};

// Keeps every message and answers from scripted queues (empty queue: cancel / no).
class RecordingNotifier : public Notifier {
public:
    QStringList messages;
    QStringList confirmations;
    QStringList prompts;
    QList<bool> confirmAnswers;
    QList<std::optional<QString>> inputAnswers;

    void message(const QString& text, Kind kind) override;
    bool confirm(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                 bool secret) override;
};

// Installs a notifier for the lifetime of a scope.
class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier& n) : previous_(setNotifier(&n)) {}
    ~ScopedNotifier() { setNotifier(previous_); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

private:
    Notifier* previous_;
};

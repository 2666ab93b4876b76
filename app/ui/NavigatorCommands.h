#pragma once
// The record commands of the "Navegador" bar, acting on one dataset: when each applies
// and what it does. Failures are shown through the notifier; a silent cancel shows nothing.
#include <QString>
#include <functional>

class Dataset;

class NavigatorCommands {
public:
    enum class Command { First, Prior, Last, Next, Insert, Edit, Cancel, Post, Delete, Refresh };
    static constexpr Command kAll[] = {Command::First,  Command::Prior, Command::Last, Command::Next,
                                       Command::Insert, Command::Edit,  Command::Cancel, Command::Post,
                                       Command::Delete, Command::Refresh};

    static QString caption(Command c);
    static bool enabled(const Dataset* dataset, Command c);
    // Runs the command; `flushEditors` writes what the operator typed before a post (it
    // returns false when a typed value was refused). A refusal caused by one field calls
    // `focusField` with its column before saying why. Returns true when the command ran.
    static bool execute(Dataset* dataset, Command c, const std::function<bool()>& flushEditors = {},
                        const std::function<void(const QString& field)>& focusField = {});
};

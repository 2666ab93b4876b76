#pragma once
// The notifier of a windowed run: message boxes, yes/no questions and input boxes.
#include "Notifier.h"

class MessageBoxNotifier : public Notifier {
public:
    void message(const QString& text, Kind kind) override;
    bool confirm(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                 bool secret) override;
};

#pragma once
// What the window would show in a message box, as one line on standard error when the
// service runs without a window: time, import kind, the document in hand and the text.
//   2024-03-15 10:04:05 tipo 1 F0001.txt: impreso VIRTUAL000001 00000007
#include "Notifier.h"

#include <functional>

class ServiceLog : public Notifier {
public:
    explicit ServiceLog(int tipoInterfaz) : tipoInterfaz_(tipoInterfaz) {}

    // The document in hand ("-" when none).
    std::function<QString()> currentKey;

    void line(const QString& key, const QString& text);
    void line(const QString& text) { line(currentKey ? currentKey() : QString(), text); }

    void message(const QString& text, Kind kind) override;
    // Nobody is there to answer: no, and no input.
    bool confirm(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                 bool secret) override;

private:
    int tipoInterfaz_;
};

#pragma once
// The notifier of a windowed run: message boxes, yes/no questions and input boxes, with
// their buttons in Spanish ("Aceptar", "Sí", "No", "Cancelar").
#include "Notifier.h"

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

class MessageBoxNotifier : public Notifier {
public:
    void message(const QString& text, Kind kind) override;
    bool confirm(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial,
                                 bool secret) override;

    // The boxes as they are shown; a question offers "Sí" and "No", with "No" as default.
    static std::unique_ptr<QMessageBox> messageBox(const QString& text, Kind kind, QWidget* owner = nullptr);
    static std::unique_ptr<QMessageBox> questionBox(const QString& text, QWidget* owner = nullptr);
    static std::unique_ptr<QInputDialog> inputBox(const QString& caption, const QString& prompt,
                                                  const QString& initial, bool secret, QWidget* owner = nullptr);
};

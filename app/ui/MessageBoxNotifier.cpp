/*
 * Implements Notifier with modal Qt dialogs. The static builders make each box with "TarnelKAV" as
 * its title and Spanish button texts, and the overrides show it with exec over the active window.
 * The builders return a unique_ptr, so each box is deleted when its call ends.
 */
#include "MessageBoxNotifier.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// activeWindow can be null when no window of the application is active, and the box then has no
// parent.
QWidget* owner() { return QApplication::activeWindow(); }

QMessageBox::Icon iconOf(Notifier::Kind kind)
{
    switch (kind) {
    case Notifier::Kind::Information: return QMessageBox::Information;
    case Notifier::Kind::Warning: return QMessageBox::Warning;
    case Notifier::Kind::Error: return QMessageBox::Critical;
    }
    // Reached only when kind holds a value outside the enum's cases.
    return QMessageBox::NoIcon;
}
}

std::unique_ptr<QMessageBox> MessageBoxNotifier::messageBox(const QString& text, Kind kind, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(iconOf(kind), "TarnelKAV", text, QMessageBox::Ok, parent);
    box->button(QMessageBox::Ok)->setText("Aceptar");
    return box;
}

std::unique_ptr<QMessageBox> MessageBoxNotifier::questionBox(const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, "TarnelKAV", text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    box->button(QMessageBox::Yes)->setText(QString::fromUtf8("Sí"));
    box->button(QMessageBox::No)->setText("No");
    // No is both the default and the escape button, so Enter or Escape answers no, and confirm is
    // true only for Yes.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QInputDialog> MessageBoxNotifier::inputBox(const QString& caption, const QString& prompt,
                                                           const QString& initial, bool secret, QWidget* parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(caption);
    box->setLabelText(prompt);
    box->setTextValue(initial);
    // Password mode hides the typed text for secret prompts.
    box->setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    box->setOkButtonText("Aceptar");
    box->setCancelButtonText("Cancelar");
    return box;
}

void MessageBoxNotifier::message(const QString& text, Kind kind) { messageBox(text, kind, owner())->exec(); }

bool MessageBoxNotifier::confirm(const QString& text)
{
    return questionBox(text, owner())->exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxNotifier::input(const QString& caption, const QString& prompt, const QString& initial,
                                                 bool secret)
{
    const auto box = inputBox(caption, prompt, initial, secret, owner());
    // Cancel or closing the box gives nothing, which is told apart from an accepted empty text.
    if (box->exec() != QDialog::Accepted)
        return std::nullopt;
    return box->textValue();
}

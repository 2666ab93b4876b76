#include "MessageBoxNotifier.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QWidget* owner() { return QApplication::activeWindow(); }
}

void MessageBoxNotifier::message(const QString& text, Kind kind)
{
    switch (kind) {
    case Kind::Information:
        QMessageBox::information(owner(), "TarnelKAV", text);
        break;
    case Kind::Warning:
        QMessageBox::warning(owner(), "TarnelKAV", text);
        break;
    case Kind::Error:
        QMessageBox::critical(owner(), "TarnelKAV", text);
        break;
    }
}

bool MessageBoxNotifier::confirm(const QString& text)
{
    return QMessageBox::question(owner(), "TarnelKAV", text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> MessageBoxNotifier::input(const QString& caption, const QString& prompt, const QString& initial,
                                                 bool secret)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), caption, prompt,
                                               secret ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

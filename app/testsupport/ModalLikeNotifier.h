#pragma once
// A modal box takes the focus from the window and gives it back when it closes; this
// notifier does the same to the window's focus, so a message that would come back
// forever shows up as many messages (cut short after a few).
#include "Notifier.h"

#include <QApplication>
#include <QWidget>

struct ModalLikeNotifier : RecordingNotifier {
    void message(const QString& text, Kind kind) override
    {
        RecordingNotifier::message(text, kind);
        if (messages.size() <= 5)
            bounceActivation();
    }
    static void bounceActivation()
    {
        QWidget* window = QApplication::activeWindow();
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(window);
    }
};

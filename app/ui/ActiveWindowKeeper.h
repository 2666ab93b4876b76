#pragma once
// Keeps one of the program's windows active, so the function keys (F2, F5, F9...) keep
// working on a till without a window manager. There nobody makes a newly shown window
// active, and when a message or dialog closes the keyboard falls back to the screen
// itself: typed text still reached the window under the mouse pointer, but no window was
// active, so no function key did anything until the operator clicked the window. With a
// window manager each step below finds the window already active and does nothing.
#include <QObject>
#include <QPointer>

class QWidget;

class ActiveWindowKeeper : public QObject {
public:
    // Watches every window of the application from now on.
    explicit ActiveWindowKeeper(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown(QWidget* window);
    void hidden(QWidget* window);

    // The window that was active when the current dialog was shown, to return to.
    QPointer<QWidget> returnTo_;
};

#include "ActiveWindowKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <QWidget>

namespace {
// A window the operator types into: not a menu, list pop-up, tooltip or splash.
bool takesKeys(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
           !widget->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// Another window of the program on screen that takes keys, or null.
QWidget* otherWindowShown(const QWidget* window)
{
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && takesKeys(other))
            return other;
    return nullptr;
}

// Activates `window` once the events of the moment are handled, unless by then some window
// of the program is active (a window manager did it); a dialog opened meanwhile over it
// takes the keys in its place.
void activateLater(QWidget* window)
{
    QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
        if (!target || !target->isVisible() || QApplication::activeWindow())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        (modal ? modal : target.data())->activateWindow();
    });
}
}

ActiveWindowKeeper::ActiveWindowKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool ActiveWindowKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    // A window the window manager hides or shows (minimized, restored) is its business.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->spontaneous() || !widget || !takesKeys(widget))
        return false;
    if (event->type() == QEvent::Show)
        shown(widget);
    else
        hidden(widget);
    return false;
}

void ActiveWindowKeeper::shown(QWidget* window)
{
    QWidget* active = QApplication::activeWindow();
    // The program's first window, or a window opened from the one in use; a window that
    // appears while the operator works in another program does not take the keys from it.
    if (active || !otherWindowShown(window)) {
        if (active && active != window && window->isModal())
            returnTo_ = active;
        activateLater(window);
    }
}

void ActiveWindowKeeper::hidden(QWidget* window)
{
    // Qt lets go of the active window before it says so; the window system's focus comes later.
    const bool hadTheKeys = QApplication::activeWindow() == window ||
                            (window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle());
    if (!hadTheKeys)
        return;  // the operator was elsewhere: leave the keys where they are
    QWidget* next = returnTo_ && returnTo_ != window ? returnTo_.data() : nullptr;
    if (!next && window->parentWidget())
        next = window->parentWidget()->window();
    if (!next)
        next = otherWindowShown(window);
    if (next)
        activateLater(next);
}

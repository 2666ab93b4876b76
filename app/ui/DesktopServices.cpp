/*
 * Keeps one process-wide opener in a function-local static, which starts as
 * QDesktopServices::openUrl; openExternal calls whichever opener is installed.
 */
#include "DesktopServices.h"

#include <QDesktopServices>

namespace {
bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

ExternalOpener& current()
{
    static ExternalOpener opener = openWithDesktop;
    return opener;
}
}

bool openExternal(const QUrl& url) { return current()(url); }

ExternalOpener setExternalOpener(ExternalOpener opener)
{
    ExternalOpener previous = current();
    // An empty function is replaced by the desktop opener, so the call in openExternal always has
    // a target.
    current() = opener ? std::move(opener) : ExternalOpener(openWithDesktop);
    return previous;
}

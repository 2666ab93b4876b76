#pragma once
// Opening a file or web address with the system's default program, replaceable so
// tests can see what would have been opened without starting anything.
#include <QUrl>
#include <functional>

using ExternalOpener = std::function<bool(const QUrl&)>;

bool openExternal(const QUrl& url);
// Installs `opener` (an empty one restores the desktop's) and returns the previous one.
ExternalOpener setExternalOpener(ExternalOpener opener);

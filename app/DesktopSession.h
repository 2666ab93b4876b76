#pragma once
// The main window needs a desktop session. Without a display Qt ends the program with an abort
// about its platform plugin; here the program says in Spanish what is missing and ends with
// status 1 instead. The command-line options never come here: they need no display.
#include <QApplication>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

// Why no window can be shown with these arguments and environment ("" when a display is there).
// Only the platforms that need a display are checked: offscreen, vnc, eglfs and the like pass.
QString missingDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// The window's application, or null after printing on standard error why there is no display.
std::unique_ptr<QApplication> openDesktopSession(int& argc, char* argv[]);

#pragma once
// Qt's own texts in Spanish: the file, print and preview dialogs and the fields' context
// menus. Every text of the program is Spanish whatever the computer's language, so these
// are too.
class QCoreApplication;
class QTranslator;

// The installed translator, owned by `app`; nullptr when Qt's Spanish translations are not
// installed (the dialogs then stay in English).
QTranslator* installQtSpanish(QCoreApplication& app);

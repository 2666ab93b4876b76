/*
 * Loads Qt's Spanish base translations from Qt's translation folder and installs them on the
 * application, which then owns the translator.
 */
#include "QtSpanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* installQtSpanish(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

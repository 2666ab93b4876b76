/*
 * Keeps one printer library for the whole program, created on first use by bematechLibrary and
 * replaceable by setBematechLibrary. Creation reads the printer/bematechLibrary setting. A
 * non-empty path loads that shared library, and a blank one starts the virtual printer in the data
 * folder's bematech subfolder. Either failure becomes an AppError, and since nothing is stored
 * then, the next call tries again.
 */
#include "BematechAccess.h"

#include "BematechLibraryLoader.h"
#include "Errors.h"
#include "Settings.h"
#include "VirtualBematechPrinter.h"

#include <QDir>
#include <exception>

namespace {
std::unique_ptr<fiscal::BematechLibrary>& current()
{
    // A function-local static, built on the first call whatever the order of static
    // initialization.
    static std::unique_ptr<fiscal::BematechLibrary> library;
    return library;
}

std::unique_ptr<fiscal::BematechLibrary> createLibrary()
{
    const QString libraryPath = settings().text("printer/bematechLibrary").trimmed();
    if (!libraryPath.isEmpty()) {
        std::string error;
        auto loaded = fiscal::loadBematechLibrary(QDir::toNativeSeparators(libraryPath).toStdString(), error);
        if (!loaded)
            throw AppError("No se puede cargar la libreria de la impresora Bematech: " + QString::fromStdString(error));
        return loaded;
    }
    fiscal::VirtualBematechSettings virtualSettings;
    virtualSettings.folder = (settings().dataFolder() + "/bematech").toStdString();
    try {
        return std::make_unique<fiscal::VirtualBematechPrinter>(virtualSettings);
    } catch (const std::exception& e) {
        throw AppError("No se puede iniciar la impresora Bematech virtual: " + QString::fromLocal8Bit(e.what()));
    }
}
}

fiscal::BematechLibrary& bematechLibrary()
{
    if (!current())
        current() = createLibrary();
    return *current();
}

void setBematechLibrary(std::unique_ptr<fiscal::BematechLibrary> library) { current() = std::move(library); }

/*
 * Keeps two process-wide registries, one of child-window factories by class name and one of the
 * transaction window opener. Both live in function-local statics, so they exist on first use even
 * when registration happens during static initialisation elsewhere.
 */
#include "WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, ChildWindowFactory>& factories()
{
    static QHash<QString, ChildWindowFactory> registry;
    return registry;
}

std::function<void(QWidget*)>& opener()
{
    static std::function<void(QWidget*)> current;
    return current;
}
}

void registerChildWindow(const QString& className, ChildWindowFactory factory)
{
    // Insert replaces any factory already stored under the same name.
    factories().insert(className, std::move(factory));
}

// An unknown class yields an empty function, which callers must test before calling.
ChildWindowFactory childWindowFactory(const QString& className) { return factories().value(className); }

QStringList registeredChildWindows() { return factories().keys(); }

void setTransactionWindowOpener(std::function<void(QWidget*)> o) { opener() = std::move(o); }

// Empty until setTransactionWindowOpener has been called.
const std::function<void(QWidget*)>& transactionWindowOpener() { return opener(); }

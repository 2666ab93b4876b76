#include "DesktopSession.h"

#include <QTextStream>

#include <cstdlib>

namespace {
// The platforms asked for: "-platform NAME" wins over QT_QPA_PLATFORM, which may list fallbacks
// ("wayland;xcb") and options after a colon ("vnc:size=800x600"). Empty: Qt's own choice.
QStringList requestedPlatforms(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QString requested = environment.value("QT_QPA_PLATFORM");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == "-platform" || arguments.at(i) == "--platform")
            requested = arguments.at(i + 1);
    QStringList names;
    for (const QString& entry : requested.split(';', Qt::SkipEmptyParts))
        names << entry.section(':', 0, 0).trimmed();
    return names;
}

void printNoDesktop(const QString& reason)
{
    QTextStream(stderr) << "TarnelKAV necesita una sesion de escritorio para mostrar su ventana: " << reason
                        << ".\nInicie el programa desde el escritorio. En un servidor sin pantalla puede probar la "
                           "ventana con \"xvfb-run tarnelkav\"; las opciones de la linea de comandos "
                           "(tarnelkav --help) no necesitan pantalla.\n";
}

QString displayName()
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    return x11.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : x11;
}

// A display that is named but cannot be opened only shows while Qt starts: it ends in a fatal
// message, which becomes the same explanation and status 1 in place of the abort.
QtMessageHandler qtHandler = nullptr;

// Qt's warnings before the fatal message already name the cause; its own closing advice
// (reinstalling) would mislead.
void explainFatalStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    printNoDesktop(QString("no se pudo abrir la pantalla \"%1\"").arg(displayName()));
    std::_Exit(1);
}
}

QString missingDisplay(const QStringList& arguments, const QProcessEnvironment& environment)
{
    const bool x11 = !environment.value("DISPLAY").isEmpty();
    const bool wayland = !environment.value("WAYLAND_DISPLAY").isEmpty();
    const QStringList platforms = requestedPlatforms(arguments, environment);
    if (platforms.isEmpty())
        return x11 || wayland ? QString() : "no hay pantalla (las variables DISPLAY y WAYLAND_DISPLAY estan vacias)";
    for (const QString& platform : platforms)
        if (platform != "xcb" || x11)
            return {};
    return "no hay pantalla (la variable DISPLAY esta vacia)";
}

std::unique_ptr<QApplication> openDesktopSession(int& argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString missing = missingDisplay(arguments, QProcessEnvironment::systemEnvironment());
    if (!missing.isEmpty()) {
        printNoDesktop(missing);
        return nullptr;
    }
    qtHandler = qInstallMessageHandler(explainFatalStart);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return application;
}

// The TarnelKAV program: start-up, then the main window.
#include "ActiveWindowKeeper.h"
#include "DesktopSession.h"
#include "FiscalPrinting.h"
#include "FiscalReportWindows.h"
#include "Globals.h"
#include "ImportService.h"
#include "MessageBoxNotifier.h"
#include "Notifier.h"
#include "PasswordHash.h"
#include "QtSpanish.h"
#include "SecretInput.h"
#include "ReportOption.h"
#include "Settings.h"
#include "StopSignals.h"
#include "TdmGeneral.h"
#include "TfgenMenu.h"
#include "TfrmDocumentosEnDuda.h"
#include "TfrmMovimiento.h"
#include "Tutorial.h"
#include "WindowImport.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QScreen>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTextStream>

namespace {
int upgradeDatabase()
{
    TdmGeneral dm;
    try {
        const StartupReport report = dm.start();
        QTextStream out(stdout);
        for (const QString& line : report.lines)
            out << line << '\n';
        return 0;
    } catch (const StartupError& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}

int setServiceCode(const QStringList& arguments)
{
    if (!arguments.isEmpty()) {
        QTextStream(stderr) << "El codigo de servicio no se escribe en la linea de comandos, donde otros lo ven: "
                               "escribalo cuando se pida, o paselo por la entrada estandar. No se guardo nada.\n";
        return 2;
    }
    QString problem;
    const std::optional<QString> code = readSecret("Codigo de servicio", problem);
    if (!code) {
        QTextStream(stderr) << problem << '\n';
        return 2;
    }
    try {
        settings().setText("installation/ServiceCodeHash", hashSecret(*code));
    } catch (const AppError& e) {
        QTextStream(stderr) << "No se pudo guardar el codigo de servicio: " << e.message() << '\n';
        return 1;
    }
    QTextStream(stdout) << "Codigo de servicio guardado en " << settings().filePath() << '\n';
    return 0;
}

// The command-line options run without a display; only the window needs one.
bool runsWithoutWindow(int argc, char* argv[])
{
    static const QList<QByteArray> options = {"-h", "--help", "-?", "--help-all", "-v", "--version",
                                              "--upgrade-database", "--set-service-code", "--service", "--report"};
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = QByteArray(argv[i]).split('=').first();
        if (options.contains(arg))
            return true;
    }
    return false;
}
}

int main(int argc, char* argv[])
{
    const bool windowed = !runsWithoutWindow(argc, argv);
    if (windowed)
        StopSignals::holdBack();  // before the display connection's thread starts
    const std::unique_ptr<QCoreApplication> app =
        windowed ? openDesktopSession(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    if (!app)
        return 1;
    QCoreApplication::setApplicationName("tarnelkav");
    QCoreApplication::setApplicationVersion(kVersion);

    QCommandLineParser parser;
    parser.setApplicationDescription("TarnelKAV: documentos fiscales en impresora fiscal.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption upgrade("upgrade-database",
                               "Ejecuta el inicio hasta abrir las tablas compartidas, informa lo hecho y termina.");
    QCommandLineOption serviceCode("set-service-code",
                                   "Guarda (cifrado) el codigo de servicio de los tres decimales, leido de la entrada "
                                   "estandar (en una terminal se pide sin mostrarlo).");
    parser.addOption(upgrade);
    parser.addOption(serviceCode);
    QCommandLineOption service("service", "Imprime sin ventana lo que la importacion configurada encuentra.");
    QCommandLineOption once("once", "Con --service: atiende lo pendiente y termina.");
    parser.addOption(service);
    parser.addOption(once);
    const QCommandLineOption report = reportOption();
    parser.addOption(report);
    // Looked at before process(), which would end a missing report name with status 1; it
    // reports every other fault of the command line itself, as always.
    parser.parse(app->arguments());
    if (const std::optional<int> refused =
            refuseUnclearReport(app->arguments(), parser.values(report), parser.isSet(service)))
        return *refused;
    parser.process(*app);

    if (parser.isSet(serviceCode))
        return setServiceCode(parser.positionalArguments());
    if (parser.isSet(upgrade))
        return upgradeDatabase();
    if (parser.isSet(service))
        return runImportService(parser.isSet(once));
    if (parser.isSet(report))
        return runReportOption(parser.value(report));

    // SIGTERM or SIGINT ends the program as closing its window would, once what is in hand is
    // done (a print's pauses are not event loops, so it finishes). Left to the database engine,
    // the signal shut the engine down and left the window open on a dead database.
    bool stopRequested = false;
    const StopSignals stop([&stopRequested](int) {
        stopRequested = true;
        QCoreApplication::exit(0);  // every loop, a message's too; quit() would ask the windows first
    });
    const ActiveWindowKeeper keysStayWithTheProgram;
    installQtSpanish(*app);
    MessageBoxNotifier boxes;
    ScopedNotifier boxed(boxes);
    TdmGeneral dm;
    try {
        dm.start();
    } catch (const StartupError& e) {
        QMessageBox::critical(nullptr, "TarnelKAV", e.message());
        return 1;
    }
    installTutorial(gRutaSistema);
    registerFiscalReportWindows(dm);
    registerChildWindow("TfrmDocumentosEnDuda", [&dm](QWidget* p) { return new TfrmDocumentosEnDuda(dm, p); });
    setTransactionWindowOpener([&dm](QWidget* parent) {
        openTransactionWindow(
            dm, [](MovimientoModel& m) { installFiscalPrinting(m); installWindowImport(m); }, parent);
    });
    TfgenMenu window(dm);
    // Without a window manager (a kiosk till) "maximized" means nothing: take the screen.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    // A signal taken while a start-up message was open ended that message's loop only.
    return stopRequested ? 0 : app->exec();
}

#include "ImportService.h"

#include "FiscalPrinting.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "PrintReconciliation.h"
#include "ServiceLog.h"
#include "Settings.h"
#include "StopSignals.h"
#include "TdmGeneral.h"

#include <QCoreApplication>
#include <QDateTime>
#include <utility>

namespace {
// The window leaves a capture of kinds 6 and 12 resumed at opening to its operator; a service
// has none and would wait for one forever, taking nothing else. The opening has settled the
// print journal first, so what is still a capture was not printed: it is dropped, and its
// source document, still pending, is taken again.
void dropResumedCapture(MovimientoModel& model, ServiceLog& log)
{
    if (!model.tbMovimiento.isEditing())
        return;
    const QString enlace = model.tbMovimiento.text("ENLACE");
    model.actCancelarExecute();
    log.line(QString("Se descarta la transaccion que quedo en proceso%1 (no se imprimio); su documento se toma de "
                     "nuevo de la fuente.")
                 .arg(enlace.isEmpty() ? QString() : " del documento " + enlace));
}
}

int runImportService(bool once)
{
    const int kind = settings().tipoInterfaz();
    ServiceLog log(kind);
    ScopedNotifier scoped(log);
    bool stopRequested = false;
    PolledPass* pass = nullptr;
    std::shared_ptr<ImportEngine> engine;
    const StopSignals stop([&](int) {
        log.line("Senal de parada recibida; el servicio termina al acabar el documento en curso.");
        stopRequested = true;
        if (engine)
            engine->stopTakingDocuments();
        if (!pass || pass->state() != PolledPass::State::Busy)
            QCoreApplication::exit(0);
    });
    TdmGeneral dm;
    try {
        dm.start();
    } catch (const StartupError& e) {
        log.line(e.message());
        return 2;
    }
    MovimientoModel model(dm);
    installFiscalPrinting(model);
    engine = installImport(model);
    pass = engine->pass();
    if (!pass) {
        QStringList kinds;
        for (int k : polledKinds())
            kinds << QString::number(k);
        log.line(QString("El tipo de interfaz %1 no toma documentos solo; --service atiende los tipos %2. "
                         "Revise installation/TipoInterfaz.")
                     .arg(kind)
                     .arg(kinds.join(", ")));
        return 2;
    }
    log.currentKey = [engine] { return engine->currentKey(); };
    QObject::connect(engine.get(), &ImportEngine::journalSettled,
                     [&log](const QString& line) { log.line(QString(), "Diario de impresion: " + line); });
    QObject::connect(engine.get(), &ImportEngine::documentPrinted,
                     [&log](const QString& key, const QString& documento) { log.line(key, "impreso " + documento); });
    model.open();
    dropResumedCapture(model, log);
    if (pass->state() == PolledPass::State::Stopped) {
        log.line("La importacion no arranco; corrija la causa indicada y vuelva a iniciar el servicio.");
        return 1;
    }
    log.line(QString("%1 en marcha%2").arg(pass->timerName(), once ? " hasta vaciar lo pendiente" : QString()));

    // What waits (for a person, or for a printer that does not answer) is said when it
    // changes, at each pass that did something, and once an hour while it lasts; a pass
    // ticks every second, and a printer away overnight must not fill the log.
    struct Notice {
        QString said;
        QDateTime saidAt;
        void say(ServiceLog& log, const QString& text, bool always)
        {
            const bool stale = saidAt.isValid() && saidAt.secsTo(QDateTime::currentDateTime()) >= 3600;
            if (!text.isEmpty() && (always || stale || text != said)) {
                log.line(QString(), text);
                saidAt = QDateTime::currentDateTime();
            }
            said = text;
        }
    } pending, waiting, unreachable;
    pending.say(log, journalPendingSummary(dm.DbPrincipal), true);
    // Kinds 6 and 12 try their source again at every tick, as the window does; a wrong
    // password or data source never heals, so the reason is logged, and --once ends on it.
    QString unreachableReason;
    QObject::connect(engine.get(), &ImportEngine::sourceUnreachable,
                     [&unreachableReason](const QString& reason) { unreachableReason = reason; });
    // --once ends at a pass that waits for the printer, as the printer may stay away for long.
    // A printer's port held by an idle service would keep the closing's Z report (the timer,
    // the window) from the printer: the port is let go when nothing is left to print, and the
    // next document's printer check opens it again.
    bool portUsed = true;  // the start's printer check opened it
    QObject::connect(pass, &PolledPass::passEnded, [&](PassEnd end) {
        if (end == PassEnd::Progress || end == PassEnd::Halted) {
            portUsed = true;
        } else if (end == PassEnd::Idle && portUsed && model.closePrinterPort) {
            model.closePrinterPort();
            portUsed = false;
        }
        waiting.say(log, end == PassEnd::Waiting ? journalWaitingSummary(dm.DbPrincipal) : QString(), false);
        pending.say(log, journalPendingSummary(dm.DbPrincipal), end == PassEnd::Progress || end == PassEnd::Halted);
        const QString unreached = std::exchange(unreachableReason, QString());
        unreachable.say(log,
                        unreached.isEmpty() ? QString()
                                            : "No se puede conectar con la fuente de datos: " + unreached +
                                                  " Se intenta de nuevo cada segundo.",
                        false);
        if (once && !unreached.isEmpty() && !stopRequested) {
            log.line("La fuente de datos no responde; el servicio termina sin imprimir nada. Corrija la conexion "
                     "(EMPRESA.CONECCION) o espere al servidor y vuelva a iniciar el servicio.");
            QCoreApplication::exit(1);
        } else if (end == PassEnd::Halted) {
            log.line("Importacion detenida; el documento queda pendiente para el proximo inicio.");
            QCoreApplication::exit(1);
        } else if (once && end == PassEnd::Waiting && !stopRequested) {
            log.line("La impresora no responde; el servicio termina sin imprimir nada mas. Encienda o conecte la impresora y vuelva a "
                     "iniciar el servicio: se le pregunta de nuevo por el documento en espera.");
            QCoreApplication::exit(1);
        } else if (stopRequested || (once && end == PassEnd::Idle)) {
            QCoreApplication::exit(0);
        }
    });
    return QCoreApplication::exec();
}

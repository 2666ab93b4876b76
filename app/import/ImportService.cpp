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

int runImportService(bool once)
{
    const int kind = settings().tipoInterfaz();
    ServiceLog log(kind);
    ScopedNotifier scoped(log);
    bool stopRequested = false;
    PolledPass* pass = nullptr;
    const StopSignals stop([&](int) {
        log.line("Senal de parada recibida; el servicio termina al acabar el documento en curso.");
        stopRequested = true;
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
    const std::shared_ptr<ImportEngine> engine = installImport(model);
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
    QObject::connect(engine.get(), &ImportEngine::documentPrinted,
                     [&log](const QString& key, const QString& documento) { log.line(key, "impreso " + documento); });
    model.open();
    if (pass->state() == PolledPass::State::Stopped) {
        log.line("La importacion no arranco; corrija la causa indicada y vuelva a iniciar el servicio.");
        return 1;
    }
    log.line(QString("%1 en marcha%2").arg(pass->timerName(), once ? " hasta vaciar lo pendiente" : QString()));

    // What waits for a person is said at each pass that did something, whenever it changes,
    // and once an hour while it lasts; an idle pass ticks every second and stays quiet.
    QString pendingSaid;
    QDateTime pendingSaidAt;
    auto sayPending = [&](bool always) {
        const QString pending = journalPendingSummary(dm.DbPrincipal);
        const bool stale = pendingSaidAt.isValid() && pendingSaidAt.secsTo(QDateTime::currentDateTime()) >= 3600;
        if (!pending.isEmpty() && (always || stale || pending != pendingSaid)) {
            log.line(QString(), pending);
            pendingSaidAt = QDateTime::currentDateTime();
        }
        pendingSaid = pending;
    };
    sayPending(true);
    // A pass that waits for the printer says so each time; --once then ends, as the printer
    // may stay away for long.
    QObject::connect(pass, &PolledPass::passEnded, [&](PassEnd end) {
        if (end == PassEnd::Waiting)
            log.line(QString(), journalWaitingSummary(dm.DbPrincipal));
        sayPending(end == PassEnd::Progress || end == PassEnd::Halted);
        if (end == PassEnd::Halted) {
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

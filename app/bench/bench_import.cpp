// 500 pipe-separated files of 20 lines each dropped at once, taken by the polled pass
// of kind 1 and printed through the print dispatch, the HKA driver and the virtual
// printer, with TARNELKAV_WAIT_SCALE=0. Prints documents per second, the median time
// per document and the peak memory after the first 100 documents and at the end.
#include "BenchSupport.h"
#include "FiscalPrinting.h"
#include "ImportEngine.h"
#include "MovimientoModel.h"
#include "Notifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

namespace {
constexpr int kDocuments = 500;

// Processor time of this process, the figure that does not depend on other programs.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
constexpr int kLines = 20;

void dropDocuments(const QString& folder)
{
    QDir().mkpath(folder);
    const QDateTime first = QDateTime::currentDateTime().addDays(-1);
    for (int doc = 0; doc < kDocuments; ++doc) {
        QFile file(QString("%1/F%2.txt").arg(folder).arg(doc, 4, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
        for (int line = 0; line < kLines; ++line)
            file.write(QString("1|8-123-456|CLIENTE DE PRUEBA|CALLE 50 BELLA VISTA|VENDEDOR||ENTREGA|A-%1|TORNILLO DE ACERO "
                               "INOXIDABLE|2|12.50|0|7|0|0|0|0\n")
                           .arg(line)
                           .toUtf8());
        file.flush();
        file.setFileTime(first.addSecs(doc), QFileDevice::FileModificationTime);
    }
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RecordingNotifier notes;
    ScopedNotifier scoped(notes);
    BenchInstallation bench;
    notes.messages.clear();  // the start's port message
    qputenv("TARNELKAV_WAIT_SCALE", "0");
    setWaitService(nullptr);  // the production waits, scaled to zero
    settings().setText("installation/TipoInterfaz", "1");
    dropDocuments(bench.dir.path() + "/FacturaFiscal");

    MovimientoModel model(bench.dm);
    installFiscalPrinting(model);
    const std::shared_ptr<ImportEngine> engine = installImport(model);
    QVector<double> perDocument;
    double peakAfter100 = 0;
    QElapsedTimer total;
    QElapsedTimer sinceLast;
    QObject::connect(engine.get(), &ImportEngine::documentPrinted, [&] {
        perDocument << sinceLast.nsecsElapsed() / 1e6;
        sinceLast.start();
        if (perDocument.size() == 100)
            peakAfter100 = peakMemoryMb();
        if (perDocument.size() == kDocuments)
            QCoreApplication::quit();
    });
    QObject::connect(engine->pass(), &PolledPass::passEnded, [](PassEnd end) {
        if (end == PassEnd::Halted)
            QCoreApplication::exit(1);
    });
    total.start();
    sinceLast.start();
    const double cpuBefore = cpuSeconds();
    model.open();
    if (QCoreApplication::exec() != 0 || !notes.messages.isEmpty()) {
        QTextStream(stderr) << "import stopped: " << notes.messages.join(" | ") << '\n';
        return 1;
    }
    const double seconds = total.nsecsElapsed() / 1e9;
    const double cpuPerDocument = (cpuSeconds() - cpuBefore) * 1000 / kDocuments;
    perDocument.removeFirst();  // the first waits for the files to settle
    QTextStream out(stdout);
    out << QString("documents printed: %1 of %2 lines, last %3\n")
               .arg(kDocuments)
               .arg(kLines)
               .arg(model.tbMovimiento.text("DOCUMENTO"));
    out << QString("documents per second: %1 (target at least 50)\n").arg(kDocuments / seconds, 0, 'f', 1);
    out << QString("time per document, median: %1 ms (processor time %2 ms)\n")
               .arg(medianMs(perDocument), 0, 'f', 2)
               .arg(cpuPerDocument, 0, 'f', 2);
    out << QString("peak memory: %1 MB after 100 documents, %2 MB after %3 (target: flat)\n")
               .arg(peakAfter100, 0, 'f', 1)
               .arg(peakMemoryMb(), 0, 'f', 1)
               .arg(kDocuments);
    return 0;
}

// The long form of the crash harness: 1,000 pipe-separated files printed by
// `tarnelkav --service` on the virtual HKA printer, killed 100 times at random moments,
// then the same on the spooler simulator (models 5 and 12, one program of each spooler
// family), where half the kills hit the simulator; model 14 (the virtual Bematech printer)
// when named.
// Prints documents, kills, lost and doubled. Target: 0 lost, 0 doubled.
//   bench_crash [files] [kills] [seed] [models, comma-separated; "12s": model 12 with the
//   simulator also killed while it answers a status request, as reconciliation asks]
#include "CrashHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    CrashRunOptions options;
    options.program = QDir(app.applicationDirPath()).filePath("tarnelkav");
    options.files = args.size() > 1 ? args[1].toInt() : 1000;
    options.kills = args.size() > 2 ? args[2].toInt() : 100;
    options.seed = args.size() > 3 ? args[3].toUInt() : 20261214;
    const QStringList models = args.size() > 4 ? args[4].split(',') : QStringList{"3", "5", "12"};
    QTextStream out(stdout);
    for (const QString& name : models) {
        const int model = QString(name).remove('s').toInt();
        options.idImpresora = model;
        options.killSpooler = model >= 5 && model <= 13;
        options.killAtStatus = options.killSpooler && name.endsWith('s');
        const CrashRunResult r = runCrashHarness(options);
        const QString printer = model == 3    ? QString("virtual HKA printer")
                                : model == 14 ? QString("virtual Bematech printer")
                                              : QString("spooler simulator, model %1%2")
                                                    .arg(model)
                                                    .arg(options.killAtStatus ? " (also killed at status requests)" : "");
        out << printer << ": " << options.files
            << " files, " << r.printed << " documents printed, " << r.kills << " kills, " << r.starts
            << " starts, lost " << r.lost << ", doubled " << r.doubled << ", not stored " << r.unstored
            << ", in doubt " << r.inDoubt << ", still sending " << r.stillSending << ", waited for the printer " << r.heldForPrinter << ", found printed by the counter " << r.foundPrinted << ", files left " << r.filesLeft << ", " << QString::number(r.seconds, 'f', 1)
            << " s" << Qt::endl;
        for (const QString& p : r.problems.mid(0, 20))
            out << "  " << p << Qt::endl;
    }
    return 0;
}

// Several desks on one database server: one desk alone, then four at once, each a separate
// process capturing and printing invoices of 10 lines on its own virtual printer with the
// pauses at zero, against a private Firebird server started here. Prints documents per
// second over all desks, the worst time of one print, and how four desks compare to one.
//
//   bench_desks [documents per desk, default 200]
#include "BenchSupport.h"
#include "DeskProcess.h"
#include "FirebirdTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {
constexpr int kLines = 10;

struct Round {
    int printed = 0;
    int failed = 0;
    qint64 worstPrintMs = 0;
    double documentsPerSecond = 0;
    double serverCpuMsPerDocument = 0;
    double desksCpuMsPerDocument = 0;
};

// Processor time of the desks that have ended, in seconds.
double endedDesksCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Round print(int deskCount, int documents, const QString& folder)
{
    FirebirdTestServer& server = FirebirdTestServer::instance();
    const QString database = server.newDatabase(QString("desks%1").arg(deskCount));
    std::vector<std::unique_ptr<DeskProcess>> desks;
    Round round;
    for (int i = 1; i <= deskCount; ++i) {
        desks.push_back(std::make_unique<DeskProcess>(QString("CAJA%1").arg(i), database, server.password(),
                                                      QString("%1/%2").arg(folder).arg(deskCount)));
        if (const QString failure = desks.back()->start(); !failure.isEmpty()) {
            QTextStream(stderr) << desks.back()->name() << " did not start: " << failure << '\n';
            round.failed = documents * deskCount;
            return round;
        }
        desks.back()->send("abrir");
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (auto& desk : desks)
        desk->post(QString("facturas %1 %2 %3").arg(documents).arg(kLines).arg(desk->name()));
    for (auto& desk : desks) {
        const QStringList done = desk->answer();
        if (done.value(0) != "ok") {
            QTextStream(stderr) << desk->name() << ": " << done.join('|') << '\n';
            round.failed += documents;
            continue;
        }
        round.printed += done.value(1).toInt();
        round.worstPrintMs = std::max(round.worstPrintMs, done.value(2).toLongLong());
    }
    round.documentsPerSecond = round.printed * 1000.0 / std::max<qint64>(1, elapsed.elapsed());
    return round;
}

// One round, with the processor time the server and the desks spent per document.
Round run(int deskCount, int documents, const QString& folder)
{
    const double server = FirebirdTestServer::instance().cpuSeconds();
    const double desks = endedDesksCpuSeconds();
    Round round = print(deskCount, documents, folder);
    const double printed = std::max(1, round.printed);
    round.serverCpuMsPerDocument = (FirebirdTestServer::instance().cpuSeconds() - server) * 1000 / printed;
    round.desksCpuMsPerDocument = (endedDesksCpuSeconds() - desks) * 1000 / printed;
    return round;
}

void report(QTextStream& out, const QString& title, const Round& r)
{
    out << QString("%1: %2 documents, %3 failed, %4 documents/s, worst print %5 ms; processor per document: "
                   "server %6 ms, desks %7 ms\n")
               .arg(title)
               .arg(r.printed)
               .arg(r.failed)
               .arg(r.documentsPerSecond, 0, 'f', 1)
               .arg(r.worstPrintMs)
               .arg(r.serverCpuMsPerDocument, 0, 'f', 1)
               .arg(r.desksCpuMsPerDocument, 0, 'f', 1);
    out.flush();
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 200;
    QTextStream out(stdout);
    if (const QString failure = FirebirdTestServer::instance().failure(); !failure.isEmpty()) {
        QTextStream(stderr) << "the Firebird server did not start: " << failure << '\n';
        return 1;
    }
    QTemporaryDir folder(benchFolderTemplate());  // the virtual printers' files in memory
    const Round one = run(1, documents, folder.path());
    report(out, "1 desk", one);
    const Round four = run(4, documents, folder.path());
    report(out, "4 desks", four);
    const double ratio = one.documentsPerSecond > 0 ? four.documentsPerSecond / one.documentsPerSecond : 0;
    out << QString("four desks against one: %1 times (target at least 1.6, and no failed document)\n")
               .arg(ratio, 0, 'f', 2);
    return one.failed + four.failed == 0 ? 0 : 1;
}

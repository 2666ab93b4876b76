/*
 * Runs the service program over and over in a throw-away installation and kills it at random
 * moments, to see whether any invoice file is lost, printed twice or printed without being stored.
 * Installation holds the child environment and the shared log, and counts every start.
 * runCrashHarness drops numbered files, then loops: it starts the service, waits until the virtual
 * printer's journal grows or a random time passes, and kills the service, the spooler simulator it
 * started, or both. After that it restarts the service until nothing is left to print. check then
 * reads the printer's own record back into a customer-to-numbers map and compares it with the
 * dropped files and the database rows, filling CrashRunResult.
 */
#include "CrashHarness.h"

#include "Database.h"
#include "FirebirdEmbedded.h"
#include "PrinterCatalogue.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <optional>

namespace {
// The name is the key that ties a dropped file to what the printer shows and to the stored row;
// the number is padded to five digits, so 7 gives "CLIENTE 00007".
QString customer(int n) { return QString("CLIENTE %1").arg(n, 5, 10, QChar('0')); }

// Writes F00001.txt to F<count>.txt, one line each naming its own customer. Their modification
// times are one second apart, starting a day back, so the times rise with the file number.
void dropFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QDateTime first = QDateTime::currentDateTime().addDays(-1);
    for (int n = 1; n <= count; ++n) {
        QFile file(QString("%1/F%2.txt").arg(folder).arg(n, 5, 10, QChar('0')));
        file.open(QIODevice::WriteOnly);
        file.write(QString("1|8-123-456|%1|CALLE 50|||ENTREGA|A-1|TORNILLO|2|12.50|0|7|0|0|0|0\n")
                       .arg(customer(n))
                       .toUtf8());
        file.close();
        file.setFileTime(first.addSecs(n), QFileDevice::FileModificationTime);
    }
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The children of a process (the spooler simulator the service started).
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    // Linux lists the children of the main thread in /proc as space-separated ids. An unreadable
    // file gives an empty string and so an empty list.
    for (const QString& word : readText(QString("/proc/%1/task/%1/children").arg(pid)).split(' ', Qt::SkipEmptyParts))
        children << word.toLongLong();
    return children;
}

// Kills the spooler simulator the service started as soon as it is seen answering a status
// request (as reconciliation's counter read is), within `waitMs`. True when it hit.
bool killSpoolerAtStatus(QProcess& service, const QString& data, qint64 waitMs)
{
    QElapsedTimer waiting;
    waiting.start();
    // Polls about once per millisecond through waitForFinished(1), and stops early if the service
    // ends on its own.
    while (waiting.elapsed() < waitMs && !service.waitForFinished(1)) {
        const QList<qint64> children = childrenOf(service.processId());
        // The simulator is killed only when a child exists and the request file holds a status
        // request. Only the first child is killed.
        if (!children.isEmpty() && readText(data + "/infiles/INFILE.TXT").contains("<OBTENER_ESTADO_IMP>")) {
            ::kill(static_cast<pid_t>(children.first()), SIGKILL);
            return true;
        }
    }
    return false;
}

class Installation {
public:
    // The child runs with no display and with the database variable removed, so it uses the one
    // under this folder's data. Pauses are scaled to zero. options_ keeps a reference, so the
    // options passed in must outlive this object.
    Installation(const CrashRunOptions& options) : options_(options)
    {
        env_ = QProcessEnvironment::systemEnvironment();
        env_.remove("DISPLAY");
        env_.remove("WAYLAND_DISPLAY");
        env_.remove("TARNELKAV_DATABASE");
        env_.insert("TARNELKAV_DATA", data());
        env_.insert("TARNELKAV_CONFIG", dir_.path() + "/tarnelkav.ini");
        env_.insert("TARNELKAV_DATABASE_FORCEDWRITES", "0");
        env_.insert("TARNELKAV_WAIT_SCALE", "0");
        env_.insert("TARNELKAV_INSTALLATION_TIPOINTERFAZ", "1");
        // TARNELKAV_CRASH_KEEP=1 keeps the folder (database, printer, log) to look at afterwards.
        if (qEnvironmentVariableIntValue("TARNELKAV_CRASH_KEEP") == 1) {
            dir_.setAutoRemove(false);
            qInfo("crash harness folder: %s", qPrintable(dir_.path()));
        }
    }

    QString data() const { return dir_.path() + "/data"; }
    QString drop() const { return data() + "/FacturaFiscal"; }
    QString log() const { return dir_.path() + "/service.log"; }

    // Runs the program to its end; its exit status (-1 when it could not run).
    int run(const QStringList& arguments)
    {
        QProcess p;
        start(p, arguments);
        p.waitForFinished(-1);
        // A crash or kill gives -1 rather than the exit code, which would mean nothing then.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    void start(QProcess& p, const QStringList& arguments)
    {
        p.setProcessEnvironment(env_);
        // Every start appends to the same log, so check can scan the lines from all runs for held
        // files.
        p.setStandardOutputFile(log(), QIODevice::Append);
        p.setStandardErrorFile(log(), QIODevice::Append);
        p.start(options_.program, arguments);
        p.waitForStarted();
        // Counts starts from both run and direct calls; both loops in runCrashHarness stop on this
        // count.
        ++starts;
    }
    int starts = 0;

private:
    const CrashRunOptions& options_;
    QTemporaryDir dir_;
    QProcessEnvironment env_;
};

// What the printer shows it printed: customer name -> numbers.
QHash<QString, QList<qint64>> hkaTape(const QString& data)
{
    QHash<QString, QList<qint64>> printed;
    QString current;
    // A "CLIENTE: " line names the customer, and each closing line credits its eight-digit number
    // to that name. A cancelled document clears the name, so a closing with no new name line is
    // filed under an empty key.
    static const QRegularExpression closing("^FACTURA No\\. (\\d{8})$");
    for (const QString& line : readText(data + "/hka/hka-journal.txt").split('\n')) {
        if (line.startsWith("CLIENTE: "))
            current = line.mid(9).trimmed();
        else if (const auto m = closing.match(line); m.hasMatch())
            printed[current] << m.captured(1).toLongLong();
        else if (line.startsWith("*** DOCUMENTO ANULADO"))
            current.clear();
    }
    return printed;
}

// The simulator's memory: the documents it keeps, up to its last invoice number.
QHash<QString, QList<qint64>> spoolerDocuments(const QString& data)
{
    QHash<QString, QList<qint64>> printed;
    // Reads the last invoice number from the simulator's state, then each document file
    // 0-00000001.txt up to it. A document with no customer line goes under "?", which matches no
    // dropped file and, in check, no stored row.
    static const QRegularExpression last("invoice\\.last_number=(\\d+)");
    const auto m = last.match(readText(data + "/spooler-sim.state"));
    const qint64 lastNumber = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    for (qint64 n = 1; n <= lastNumber; ++n) {
        const QString text = readText(QString("%1/spooler-sim-docs/0-%2.txt").arg(data).arg(n, 8, 10, QChar('0')));
        static const QRegularExpression name("Cliente: ([^\\n]*)");
        const auto c = name.match(text);
        printed[c.hasMatch() ? c.captured(1).trimmed() : QString("?")] << n;
    }
    return printed;
}

// The virtual Bematech printer's tape: documents opened, then either closed (their footer
// ends in the change line) or cancelled; copies repeat an earlier document and are skipped.
QHash<QString, QList<qint64>> bematechTape(const QString& data)
{
    QHash<QString, QList<qint64>> printed;
    static const QRegularExpression title("^\\s*FACTURA (\\d{8})\\s*$");
    std::optional<qint64> number;
    QString customer;
    // A "*** COPIA" line blocks the next title and the credit at CAMBIO until that CAMBIO resets
    // it, so copies are not counted. For example, FACTURA 00000003, then Cliente X, then CAMBIO
    // credits 3 to X.
    bool copy = false;
    for (const QString& line : readText(data + "/bematech/journal.txt").split('\n')) {
        if (line.contains("*** COPIA")) {
            copy = true;
        } else if (const auto m = title.match(line); m.hasMatch() && !copy) {
            number = m.captured(1).toLongLong();
        } else if (line.startsWith("Cliente: ")) {
            customer = line.mid(9).trimmed();
        } else if (line.contains("ANULADA ***")) {
            number.reset();
        } else if (line.contains("CAMBIO")) {
            if (number && !copy)
                printed[customer] << *number;
            number.reset();
            copy = false;
        }
    }
    return printed;
}

QString serialOf(const QString& data, PrinterFamily family)
{
    // HKA and Bematech have fixed serials. The spooler's is read from its state file, and is empty
    // if that file has none.
    if (family == PrinterFamily::Hka)
        return "VIRTUAL000001";
    if (family == PrinterFamily::Bematech)
        return "BEMAVIRT00001";
    static const QRegularExpression serial("registration_number=([^\\n]*)");
    const auto m = serial.match(readText(data + "/spooler-sim.state"));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

void check(CrashRunResult& r, const CrashRunOptions& o, Installation& inst)
{
    const PrinterFamily family = printerFamily(o.idImpresora);
    const QHash<QString, QList<qint64>> printed = family == PrinterFamily::Spooler    ? spoolerDocuments(inst.data())
                                                  : family == PrinterFamily::Bematech ? bematechTape(inst.data())
                                                                                      : hkaTape(inst.data());
    for (const QList<qint64>& numbers : printed)
        r.printed += static_cast<int>(numbers.size());
    // Each dropped file should appear exactly once. A customer printed 3 times adds 2 to doubled,
    // and one never printed adds 1 to lost.
    for (int n = 1; n <= o.files; ++n) {
        const QList<qint64> numbers = printed.value(customer(n));
        if (numbers.isEmpty()) {
            ++r.lost;
            r.problems << customer(n) + " no se imprimio";
        } else if (numbers.size() > 1) {
            r.doubled += static_cast<int>(numbers.size()) - 1;
            r.problems << customer(n) + " se imprimio " + QString::number(numbers.size()) + " veces";
        }
    }
    Database db("crash-harness");
    db.open(inst.data() + "/tarnelkav.fdb", "masterkey");
    const QString serial = serialOf(inst.data(), family);
    for (auto it = printed.begin(); it != printed.end(); ++it) {
        for (qint64 number : it.value()) {
            // The stored document is the serial, a space and the eight-digit number: number 12 on
            // HKA gives "VIRTUAL000001 00000012".
            const QString documento = serial + " " + QString::number(number).rightJustified(8, '0');
            QSqlQuery q = db.exec("SELECT COUNT(*) FROM MOVIMIENTO WHERE NOMBRECLIENTE = ? AND DOCUMENTO = ?",
                                  {it.key(), documento});
            // Exactly one row is required: no row, or two rows, both count as unstored.
            if (!Database::next(q) || q.value(0).toInt() != 1) {
                ++r.unstored;
                r.problems << QString("%1 %2 no esta guardado").arg(it.key(), documento);
            }
        }
    }
    r.inDoubt = db.scalar("SELECT COUNT(*) FROM DIARIOIMPRESION WHERE ESTADO = 'EN DUDA'").toInt();
    r.stillSending = db.scalar("SELECT COUNT(*) FROM DIARIOIMPRESION WHERE ESTADO = 'ENVIANDO'").toInt();
    // Without the journal each of these would have been printed a second time.
    r.foundPrinted = db.scalar("SELECT COUNT(*) FROM DIARIOIMPRESION WHERE NOTA LIKE '%: impreso'").toInt();
    db.close();
    // The files named on the log lines of a printer that did not answer.
    QSet<QString> held;
    static const QRegularExpression file("F\\d{5}\\.txt");
    // A set, so a file named on several "no respondio" lines counts once.
    for (const QString& line : readText(inst.log()).split('\n'))
        if (line.contains("no respondio"))
            for (auto it = file.globalMatch(line); it.hasNext();)
                held << it.next().captured(0);
    r.heldForPrinter = static_cast<int>(held.size());
    // Files still waiting: those in the drop folder plus those moved to its EnDuda subfolder.
    r.filesLeft = static_cast<int>(QDir(inst.drop(), "*.txt", QDir::Name, QDir::Files).count());
    r.filesLeft += static_cast<int>(QDir(inst.drop() + "/EnDuda", "*.txt", QDir::Name, QDir::Files).count());
}
}

CrashRunResult runCrashHarness(const CrashRunOptions& o)
{
    CrashRunResult r;
    QElapsedTimer clock;
    clock.start();
    Installation inst(o);
    QRandomGenerator random(o.seed);
    // A first start creates the database; a second, with nothing to print, shows how long a
    // start takes.
    inst.run({"--upgrade-database"});
    QElapsedTimer startup;
    startup.start();
    inst.run({"--service", "--once"});
    const qint64 startupMs = startup.elapsed();
    // This must be written before any file is dropped, so that the first service run already
    // prints on the chosen printer.
    if (o.idImpresora != 3) {
        prepareFirebirdEnvironment(inst.data());
        Database db("crash-harness-setup");
        db.open(inst.data() + "/tarnelkav.fdb", "masterkey");
        db.inTransaction([&] { db.exec("UPDATE EMPRESA SET IDIMPRESORA = ?", {o.idImpresora}); });
        db.close();
    }
    dropFiles(inst.drop(), o.files);
    const PrinterFamily family = printerFamily(o.idImpresora);
    const bool spooler = family == PrinterFamily::Spooler;
    // This bounds both loops, so a service that never empties the folder cannot make the harness
    // run forever: 10 files and 5 kills allow 80 starts.
    const int limit = 4 * (o.files + o.kills) + 20;
    const QString tape = spooler                                 ? inst.data() + "/spooler-journal.txt"
                         : family == PrinterFamily::Bematech ? inst.data() + "/bematech/journal.txt"
                                                             : inst.data() + "/hka/hka-journal.txt";
    while (r.kills < o.kills && inst.starts < limit) {
        QProcess service;
        // The journal size before the start lets the wait below tell when this start has begun
        // printing.
        const qint64 tapeBefore = QFileInfo(tape).size();
        inst.start(service, {"--service", "--once"});
        // When this path is taken, about half the starts try to catch the simulator answering a
        // status request. A miss goes on to the next start without counting a kill.
        if (spooler && o.killAtStatus && random.bounded(2) == 0) {
            if (killSpoolerAtStatus(service, inst.data(), 4 * startupMs)) {
                ++r.kills;
                // The service gets 50 to 349 ms to die on its own after its simulator. Otherwise
                // it is killed too, which counts as a second kill.
                if (service.waitForFinished(random.bounded(300) + 50))
                    continue;
                service.kill();
                service.waitForFinished(-1);
                ++r.kills;
            }
            continue;
        }
        // Half the kills land at any moment from the end of the start on; the other half
        // while a document is on its way: once the printer shows work, within a few
        // documents' time.
        if (random.bounded(2) == 0) {
            QElapsedTimer waiting;
            waiting.start();
            // The wait ends on the first new bytes in the journal, after four times the measured
            // start time, or when the service ends.
            while (QFileInfo(tape).size() == tapeBefore && waiting.elapsed() < 4 * startupMs &&
                   !service.waitForFinished(1)) {
            }
        } else {
            // The wait is 0.6 times the start time plus a random part below 0.6 times the start
            // time plus 150 ms. With a 500 ms start, that is 300 ms plus 0 to 449 ms.
            service.waitForFinished(static_cast<int>(startupMs * 0.6) +
                                    random.bounded(static_cast<int>(startupMs * 0.6) + 150));
        }
        // If the service ended before the kill, it is not counted as a kill. A clean exit with an
        // empty drop folder ends the kill loop early.
        if (service.state() == QProcess::NotRunning || service.waitForFinished(random.bounded(spooler ? 120 : 40))) {
            if (service.exitCode() == 0 && QDir(inst.drop(), "*.txt", QDir::Name, QDir::Files).count() == 0)
                break;  // all printed before the kills were used up
            continue;
        }
        // Only spooler runs with killSpooler set, and then about half the time, look for the
        // simulator to kill first.
        const QList<qint64> children = spooler && o.killSpooler && random.bounded(2) == 0 ? childrenOf(service.processId())
                                                                                            : QList<qint64>{};
        if (!children.isEmpty()) {
            // The simulator dies while it prints; the service goes on a little, then dies too.
            ::kill(static_cast<pid_t>(children.first()), SIGKILL);
            ++r.kills;
            // When the service dies within the random wait after its simulator, that start counts
            // one kill. Otherwise it is killed below and counts a second.
            if (service.waitForFinished(random.bounded(300)))
                continue;
        }
        service.kill();
        service.waitForFinished(-1);
        ++r.kills;
    }
    // Then started again, as a service manager would, until nothing is pending.
    while (inst.starts < limit) {
        const int status = inst.run({"--service", "--once"});
        // Only the drop folder itself is checked here; files moved to EnDuda do not keep the loop
        // going.
        if (status == 0 && QDir(inst.drop(), "*.txt", QDir::Name, QDir::Files).count() == 0)
            break;
    }
    check(r, o, inst);
    r.starts = inst.starts;
    r.seconds = clock.elapsed() / 1000.0;
    // The last 4000 characters of the service log are added only when something failed.
    if (!r.problems.isEmpty())
        r.problems << "registro del servicio: " + readText(inst.log()).right(4000);
    return r;
}

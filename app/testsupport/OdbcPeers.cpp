/*
 * Gives tests ODBC connection strings to database engines owned by this process. config() builds a
 * private ODBC configuration folder on first use and points the driver manager's environment
 * variables at it, and each public entry calls it before a connection can be made. freshDatabase
 * starts one server per engine type as a function-local static on first use, creates a numbered
 * database through a short-lived admin connection and returns the connection string for it.
 * Servers live in temporary folders, are reached only through Unix sockets there, and are stopped
 * by their destructors when statics are destroyed at program exit. Failures surface as
 * std::runtime_error from fail().
 */
#include "OdbcPeers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {
const QString kDrivers = "/usr/lib/x86_64-linux-gnu/odbc/";

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Runs a program only for its exit code, with its output merged and discarded; a crashed program
// gives -1, and the wait lasts at most 30 seconds.
int quietly(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Append mode creates a missing file, which is why Config calls this with empty text.
void appendTo(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::Append))
        fail("cannot write " + path);
    f.write(text.toUtf8());
}

// The two empty files, named by ODBCSYSINI and ODBCINI, are what the driver manager reads instead
// of the system ones; they must be set before the first ODBC connection, hence the config() calls
// ahead of every connection.
struct Config {
    QTemporaryDir dir{QDir::tempPath() + "/tk-odbc-XXXXXX"};
    Config()
    {
        appendTo(dir.filePath("odbcinst.ini"), "");
        appendTo(dir.filePath("odbc.ini"), "");
        qputenv("ODBCSYSINI", dir.path().toUtf8());
        qputenv("ODBCINI", dir.filePath("odbc.ini").toUtf8());
    }
};

Config& config()
{
    static Config c;
    return c;
}

// Runs a server tool, as `user` when the process is root and the tool refuses root.
void runTool(const QString& program, QStringList args, const QString& user = {}, int timeoutMs = 60000)
{
    QString exe = program;
    // As root, a tool that refuses root is rerun through runuser, so "initdb -D x" becomes
    // "runuser -u postgres -- initdb -D x".
    if (!user.isEmpty() && geteuid() == 0) {
        args.prepend(program);
        args = QStringList{"-u", user, "--"} + args;
        exe = "runuser";
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    // A timeout, a crash or a nonzero exit all throw, with the tool's merged output in the
    // message.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QString("%1 %2 failed: %3").arg(exe, args.join(' '), QString::fromLocal8Bit(p.readAll())));
}

// Runs one statement on a short-lived connection (databases are made outside transactions).
void administer(const QString& connection, const QString& sql)
{
    // The inner block destroys db and q before removeDatabase, so no handle to the named
    // connection is left when it is removed.
    const QString name = "tk-odbc-admin";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        db.setDatabaseName(connection);
        if (!db.open())
            fail("cannot reach the test server: " + db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql))
            fail(sql + ": " + q.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
}

class PostgresServer {
public:
    // dir_ is created before the body runs, so the folder exists for chown and initdb.
    PostgresServer() : dir_("/tmp/tkpg-XXXXXX")
    {
        const QString bin = "/usr/lib/postgresql/15/bin/";
        const QString user = "postgres";
        // As root the folder is handed to postgres, which must own it to write the cluster and its
        // socket there.
        if (geteuid() == 0)
            runTool("chown", {user + ":", dir_.path()});
        runTool(bin + "initdb", {"-D", dir_.filePath("data"), "-U", "postgres", "-A", "trust", "-E", "UTF8",
                                 "--locale=C.UTF-8", "--no-sync"}, user);
        // The empty listen_addresses turns TCP off; -k puts the socket in dir_, the folder that
        // connection() passes as Server.
        runTool(bin + "pg_ctl", {"-D", dir_.filePath("data"), "-l", dir_.filePath("log"), "-w", "-o",
                                 QString("-c listen_addresses='' -k %1 -c fsync=off").arg(dir_.path()), "start"},
                user);
        // Set only after pg_ctl returned, so the destructor never tries to stop a server that did
        // not start.
        started_ = true;
    }
    ~PostgresServer()
    {
        if (started_)
            quietly("runuser", {"-u", "postgres", "--", "/usr/lib/postgresql/15/bin/pg_ctl", "-D",
                                          dir_.filePath("data"), "-m", "immediate", "-w", "stop"});
    }
    // A Server value that is a folder path makes libpq connect through the Unix socket in that
    // folder.
    QString connection(const QString& database) const
    {
        return QString("DRIVER=%1psqlodbcw.so;Server=%2;Database=%3;Uid=postgres;UseServerSidePrepare=1")
            .arg(kDrivers, dir_.path(), database);
    }

private:
    QTemporaryDir dir_;
    bool started_ = false;
};

class MariaDbServer {
public:
    MariaDbServer() : dir_("/tmp/tkmy-XXXXXX")
    {
        const QString data = dir_.filePath("data");
        runTool("mariadb-install-db", {"--no-defaults", "--datadir=" + data, "--user=root",
                                       "--auth-root-authentication-method=normal", "--skip-test-db"});
        // skip-networking leaves the socket in dir_ as the only way in.
        QStringList args = {"--no-defaults", "--datadir=" + data, "--user=root", "--skip-networking",
                            "--socket=" + socket(), "--pid-file=" + dir_.filePath("mysqld.pid"),
                            "--log-error=" + dir_.filePath("error.log"), "--skip-name-resolve",
                            "--innodb-buffer-pool-size=32M"};
        server_.start("/usr/sbin/mariadbd", args);
        // Polls up to 300 times at 100 ms intervals, about 30 seconds, until mariadb-admin ping
        // succeeds.
        for (int i = 0; i < 300; ++i) {
            if (quietly("mariadb-admin", {"--no-defaults", "--socket=" + socket(), "-uroot", "ping"}) == 0)
                return;
            QThread::msleep(100);
        }
        fail("the MariaDB test server did not start; see " + dir_.filePath("error.log"));
    }
    ~MariaDbServer()
    {
        // Asks for shutdown through the socket, then waits up to 10 seconds for the child process
        // to exit.
        quietly("mariadb-admin", {"--no-defaults", "--socket=" + socket(), "-uroot", "shutdown"});
        server_.waitForFinished(10000);
    }
    QString socket() const { return dir_.filePath("my.sock"); }
    QString connection(const QString& database) const
    {
        return QString("DRIVER=%1libmaodbc.so;SOCKET=%2;UID=root;DATABASE=%3;OPTION=2")
            .arg(kDrivers, socket(), database);
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
};

// One counter serves both engines, so names run t1, t2, ... across the process and are never
// reused within it.
int nextDatabaseNumber()
{
    static int n = 0;
    return ++n;
}
}

namespace OdbcPeers {
QString configFolder() { return config().dir.path(); }

void addDataSource(const QString& name, const QString& connectionAttributes)
{
    QString section = "[" + name + "]\n";
    // Each "key=value" piece becomes a "key = value" line; section('=', 1) keeps any later '=' in
    // the value, so "Database=a=b" gives "Database = a=b". Empty pieces from doubled or trailing
    // ';' are skipped.
    for (const QString& pair : connectionAttributes.split(';', Qt::SkipEmptyParts))
        section += pair.section('=', 0, 0) + " = " + pair.section('=', 1) + "\n";
    appendTo(config().dir.filePath("odbc.ini"), section);
}

QString sqliteDriver() { return kDrivers + "libsqlite3odbc.so"; }

QString sqliteConnection(const QString& file)
{
    // Called only so the ODBC environment is set before the caller connects.
    config();
    return QString("DRIVER=%1;Database=%2;BigInt=1").arg(sqliteDriver(), file);
}

namespace {
template <class Server>
QString freshDatabase(const QString& adminDatabase)
{
    config();
    // One static per template instance: each engine starts on the first call for it and lives
    // until program exit.
    static Server server;
    const QString name = QString("t%1").arg(nextDatabaseNumber());
    // The new database does not exist yet, so the statement runs on the engine's own admin
    // database; the first PostgreSQL call creates t1.
    administer(server.connection(adminDatabase), "CREATE DATABASE " + name);
    return server.connection(name);
}
}

QString freshPostgresDatabase() { return freshDatabase<PostgresServer>("postgres"); }

QString freshMariaDbDatabase() { return freshDatabase<MariaDbServer>("mysql"); }
}

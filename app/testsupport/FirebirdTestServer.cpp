#include "FirebirdTestServer.h"

#include "FirebirdEmbedded.h"
#include "Upgrade.h"

#include <QDir>
#include <QDateTime>
#include <algorithm>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
const char* const kServerProgram = "/usr/sbin/firebird";
const char* const kIsql = "/usr/bin/isql-fb";
const char* const kSystemCharacterSets = "/usr/lib/x86_64-linux-gnu/firebird/3.0/intl";

// A port nobody listens on right now (the server is then checked to own it).
int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// The socket inodes process `pid` holds.
QStringList socketInodes(long pid)
{
    QStringList inodes;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(QString("/proc/%1/fd").arg(pid).toStdString(), error)) {
        const QString link = QString::fromStdString(std::filesystem::read_symlink(fd.path(), error).string());
        if (link.startsWith("socket:["))
            inodes << link.mid(8).chopped(1);
    }
    return inodes;
}

// Process `pid` itself listens on 127.0.0.1:`port` (another program on that port would
// answer in its place, so the port alone proves nothing).
bool listensOn(long pid, int port)
{
    QFile tcp("/proc/net/tcp");
    if (!tcp.open(QIODevice::ReadOnly))
        return false;
    const QStringList own = socketInodes(pid);
    const QString local = QString("0100007F:%1").arg(port, 4, 16, QChar('0')).toUpper();
    for (const QByteArray& line : tcp.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).simplified().split(' ');
        // sl local remote state ... inode (field 9)
        if (f.size() > 9 && f[1] == local && f[3] == "0A" && own.contains(f[9]))
            return true;
    }
    return false;
}

std::vector<std::string> withEnvironment(const QStringList& overrides)
{
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) {
        const QString entry = QString::fromLocal8Bit(*e);
        const QString name = entry.section('=', 0, 0);
        bool replaced = false;
        for (const QString& o : overrides)
            replaced = replaced || o.section('=', 0, 0) == name;
        if (!replaced)
            all.push_back(*e);
    }
    for (const QString& o : overrides)
        all.push_back(o.toStdString());
    return all;
}

// Starts `program` with `arguments` and the environment changed by `overrides`; the child
// dies with this process, so a crashed test leaves no server behind. Output goes to `log`.
long spawn(const QString& program, const QStringList& arguments, const QStringList& overrides, const QString& log,
           const QString& input = {})
{
    std::vector<std::string> args{program.toStdString()};
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    std::vector<std::string> env = withEnvironment(overrides);
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray logPath = QFile::encodeName(log);
    const QByteArray inputPath = QFile::encodeName(input.isEmpty() ? "/dev/null" : input);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::freopen(inputPath.constData(), "r", stdin);
        std::freopen(logPath.constData(), "a", stdout);
        std::freopen(logPath.constData(), "a", stderr);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

bool waitFor(long pid, int* status, int milliseconds)
{
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        if (::waitpid(static_cast<pid_t>(pid), status, WNOHANG) == pid)
            return true;
        QThread::msleep(20);
    }
    return false;
}

QString readLog(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}
}

FirebirdTestServer& FirebirdTestServer::instance()
{
    static FirebirdTestServer server;
    return server;
}

FirebirdTestServer::FirebirdTestServer()
{
    failure_ = prepareFolder();
    if (failure_.isEmpty())
        failure_ = createSecurityDatabase();
    if (failure_.isEmpty())
        failure_ = createTemplateDatabase();
    if (failure_.isEmpty())
        failure_ = startServer();
}

FirebirdTestServer::~FirebirdTestServer()
{
    stop();
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

QString FirebirdTestServer::prepareFolder()
{
    // In memory where the machine offers it: the figures and the tests' time are then the
    // server's own work, not the disk's.
    const QString base = QDir("/dev/shm").exists() ? QString("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(base + "/tarnelkav-fbserver-XXXXXX");
    if (!dir.isValid())
        return "no temporary folder for the server";
    dir.setAutoRemove(false);
    folder_ = dir.path();
    for (const char* sub : {"lock", "tmp", "intl", "db"})
        QDir().mkpath(folder_ + "/" + sub);
    // The server finds character sets only in a real folder under its root, not through a link.
    for (const QFileInfo& f : QDir(kSystemCharacterSets).entryInfoList(QDir::Files))
        if (!QFile::copy(f.absoluteFilePath(), folder_ + "/intl/" + f.fileName()))
            return "cannot copy " + f.absoluteFilePath();
    password_ = QString::number(QRandomGenerator::global()->generate64(), 36);
    // The configuration comes first: without it isql-fb would reach the system's security database.
    if (const QString written = writeConfiguration(freeLoopbackPort()); !written.isEmpty())
        return written;
    return writeAliases();
}

QString FirebirdTestServer::writeConfiguration(int port)
{
    port_ = port;
    const QString conf = QString("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n"
                                 "SecurityDatabase = %2/security3.fdb\nAuthServer = Srp\nUserManager = Srp\n")
                             .arg(port_)
                             .arg(folder_);
    QFile f(folder_ + "/firebird.conf");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conf.toUtf8()) != conf.toUtf8().size())
        return "cannot write firebird.conf";
    return {};
}

QStringList FirebirdTestServer::serverEnvironment() const
{
    return {"FIREBIRD=" + folder_, "FIREBIRD_LOCK=" + folder_ + "/lock", "FIREBIRD_TMP=" + folder_ + "/tmp"};
}

QString FirebirdTestServer::writeAliases() const
{
    // Written beside and moved into place: a server reading the file while it is written
    // would otherwise take a part of it, note its date, and never read the rest.
    QSaveFile f(folder_ + "/databases.conf");
    if (!f.open(QIODevice::WriteOnly))
        return "cannot write databases.conf";
    for (const QString& alias : aliases_)
        f.write(QString("%1 = %2/db/%1.fdb\n").arg(alias, folder_).toUtf8());
    // The server reads the file again when its modification time changes, in whole seconds:
    // an alias written in the second the server last read it would go unseen. Each writing
    // gets a later second (the data is flushed first, or closing would date it again).
    static qint64 lastSecond = 0;
    lastSecond = std::max(QDateTime::currentSecsSinceEpoch(), lastSecond + 1);
    if (!f.flush() || !f.setFileTime(QDateTime::fromSecsSinceEpoch(lastSecond), QFileDevice::FileModificationTime))
        return "cannot date databases.conf";
    if (!f.commit())
        return "cannot write databases.conf: " + f.errorString();
    return {};
}

QString FirebirdTestServer::createSecurityDatabase() const
{
    const QString script = folder_ + "/security.sql";
    QFile sql(script);
    if (!sql.open(QIODevice::WriteOnly))
        return "cannot write " + script;
    sql.write(QString("create database '%1/security3.fdb';\n"
                      "create user SYSDBA password '%2' using plugin Srp;\ncommit;\nquit;\n")
                  .arg(folder_, password_)
                  .toUtf8());
    sql.close();
    const QString log = folder_ + "/isql.log";
    const long pid = spawn(kIsql, {"-q", "-user", "SYSDBA"}, serverEnvironment(), log, script);
    int status = 0;
    if (!waitFor(pid, &status, 30000) || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !QFile::exists(folder_ + "/security3.fdb"))
        return "isql-fb could not create the security database: " + readLog(log);
    return {};
}

QString FirebirdTestServer::createTemplateDatabase()
{
    // Made by this process's embedded engine before the server runs, so no file is ever
    // open in both; every database of the tests is a copy of it.
    if (const QString env = prepareFirebirdEnvironment(folder_ + "/client"); !env.isEmpty())
        return env;
    return createInstallationDatabase(folder_ + "/plantilla.fdb", password_, false);
}

QString FirebirdTestServer::startServer()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            if (const QString written = writeConfiguration(freeLoopbackPort()); !written.isEmpty())
                return written;
        pid_ = spawn(kServerProgram, {}, serverEnvironment(), folder_ + "/server.log");
        for (int waited = 0; waited < 10000; waited += 20) {
            if (listensOn(pid_, port_))
                return {};
            int status = 0;
            if (::waitpid(static_cast<pid_t>(pid_), &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            QThread::msleep(20);
        }
        stop();
    }
    return "the server did not listen on its port: " + readLog(folder_ + "/server.log");
}

void FirebirdTestServer::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(static_cast<pid_t>(pid_), SIGTERM);
    int status = 0;
    if (!waitFor(pid_, &status, 5000)) {
        ::kill(static_cast<pid_t>(pid_), SIGKILL);
        ::waitpid(static_cast<pid_t>(pid_), &status, 0);
    }
    pid_ = 0;
}

double FirebirdTestServer::cpuSeconds() const
{
    QFile stat(QString("/proc/%1/stat").arg(pid_));
    if (pid_ <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command name: state is the first, utime the 12th and stime the 13th.
    const QString line = QString::fromLatin1(stat.readAll());
    const QStringList fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

QString FirebirdTestServer::newDatabase(const QString& alias)
{
    const QString path = QString("%1/db/%2.fdb").arg(folder_, alias);
    if (!failure_.isEmpty() || !QFile::copy(folder_ + "/plantilla.fdb", path))
        return {};
    aliases_ << alias;
    if (!writeAliases().isEmpty())
        return {};
    return QString("127.0.0.1/%1:%2").arg(port_).arg(alias);
}

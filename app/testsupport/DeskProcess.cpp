#include "DeskProcess.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>

DeskProcess::DeskProcess(const QString& name, const QString& database, const QString& password, const QString& folder)
    : name_(name), database_(database), password_(password), folder_(folder + "/" + name)
{
}

DeskProcess::~DeskProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.write("salir\n");
    if (!process_.waitForFinished(10000))
        process_.kill();
}

QString DeskProcess::serial() const { return QString("DESK%1").arg(name_).leftJustified(13, '0').left(13); }

QString DeskProcess::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the caller's own installation or engine set-up reaches the desk.
    for (const QString& key : env.keys())
        if (key.startsWith("TARNELKAV_") || key.startsWith("FIREBIRD"))
            env.remove(key);
    env.insert("TARNELKAV_CONFIG", folder_ + "/tarnelkav.ini");
    env.insert("TARNELKAV_DATA", folder_);
    env.insert("TARNELKAV_DATABASE", database_);
    env.insert("TARNELKAV_DATABASE_PASSWORD", password_);
    env.insert("TARNELKAV_INSTALLATION_DESK", name_);
    env.insert("TARNELKAV_PRINTER_VIRTUALSERIAL", serial());
    QDir().mkpath(folder_);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(DESK_DRIVER, QStringList());
    if (!process_.waitForStarted(10000))
        return process_.errorString();
    const QStringList started = answer();
    return started.value(0) == "ok" ? QString() : started.join('|');
}

void DeskProcess::post(const QString& command)
{
    // Without an event loop the command would wait in Qt's buffer until this desk is next
    // waited for: desks posted one after another would then work one after another.
    process_.write(command.toUtf8() + "\n");
    process_.waitForBytesWritten(10000);
}

QStringList DeskProcess::answer()
{
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(120000))
            return {"error", "no answer"};
    return QString::fromUtf8(process_.readLine()).trimmed().split('|');
}

QStringList DeskProcess::send(const QString& command)
{
    post(command);
    return answer();
}

bool DeskProcess::kill()
{
    // A pid of 0 would signal this whole process group.
    const qint64 pid = process_.processId();
    if (pid <= 0)
        return false;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    process_.waitForFinished(10000);
    return true;
}

QString DeskProcess::tape() const
{
    QFile f(folder_ + "/hka/hka-journal.txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

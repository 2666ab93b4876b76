#pragma once
// A run of the real program as a service manager starts it, on an installation of its
// own: no display, the virtual HKA printer, the fixed waits at zero, kind 1 (text files).
#include "FirebirdEmbedded.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct InstalledService {
    QTemporaryDir dir;
    QString data() const { return dir.filePath("data"); }
    QString drop() const { return data() + "/FacturaFiscal"; }
    QString tape() const
    {
        QFile f(data() + "/hka/hka-journal.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList files() const { return QDir(drop()).entryList({"*.txt"}, QDir::Files, QDir::Name); }

    QProcessEnvironment environment(bool printerAnswers = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "TARNELKAV_DATABASE"})
            env.remove(name);
        env.insert("TARNELKAV_DATA", data());
        env.insert("TARNELKAV_CONFIG", dir.filePath("tarnelkav.ini"));
        env.insert("TARNELKAV_DATABASE_FORCEDWRITES", "0");
        env.insert("TARNELKAV_WAIT_SCALE", "0");
        env.insert("TARNELKAV_INSTALLATION_TIPOINTERFAZ", "1");
        env.insert("TARNELKAV_PRINTER_VIRTUALNOANSWER", printerAnswers ? "0" : "1");
        env.insert("TARNELKAV_PRINTER_VIRTUALEXCLUSIVEPORT", "1");  // one program at a time, as a real port
        return env;
    }
    int run(const QStringList& arguments, QString* log = nullptr, bool printerAnswers = true)
    {
        QProcess p;
        p.setProcessEnvironment(environment(printerAnswers));
        p.start(TARNELKAV_PROGRAM, arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (log)
            *log = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // To open the installation's database from the test: the engine is set up once per
    // process, in a folder that outlives every installation.
    static void prepareEngine()
    {
        static QTemporaryDir engine;
        ASSERT_EQ(prepareFirebirdEnvironment(engine.path()), "");
    }
    void write(const QString& name, const QByteArray& bytes, const QDateTime& modified)
    {
        QDir().mkpath(drop());
        QFile file(QDir(drop()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
};


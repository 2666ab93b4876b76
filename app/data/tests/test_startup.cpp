// The start-up sequence and its two small files.
#include "Ansi.h"
#include "FirebirdEmbedded.h"
#include "Globals.h"
#include "InstallationDatabase.h"
#include "PortDetection.h"
#include "Settings.h"
#include "StartupFiles.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A tty bound to `driver` in a fake /sys.
void addTty(const QString& sysRoot, const QString& device, const QString& driver)
{
    // Builds class/tty/<device>/device/driver as a symlink into bus/usb-serial/drivers/<driver>,
    // the sysfs layout detectPrinterPorts is given.
    const QString drivers = sysRoot + "/bus/usb-serial/drivers/" + driver;
    QDir().mkpath(drivers);
    QDir().mkpath(sysRoot + "/class/tty/" + device + "/device");
    QFile::link(drivers, sysRoot + "/class/tty/" + device + "/device/driver");
}

QString startupFailure(TestEnvironment& env)
{
    // Returns the StartupError message, or an empty string when start() completes. Other exception
    // types pass through.
    try {
        env.dm().start(env.sysRoot());
    } catch (const StartupError& e) {
        return e.message();
    }
    return {};
}
}

TEST(StartupFiles, StyleLineKeepsWhatFollowsTheEqualsWithoutBlanks)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray content;
        QString style;
    };
    // The first line's text after its first '=' is kept with every blank removed. A line without
    // '=' is taken whole, and an empty file gives an empty style.
    const Case cases[] = {
        {"STYLE = Office 2007 Blue \r\nother\r\n", "Office2007Blue"},
        {"Money Twins\n", "MoneyTwins"},
        {"A=B=C\n", "B=C"},
        {"", ""},
    };
    for (const Case& c : cases) {
        writeFile(dir.filePath("TARNEL.INI"), c.content);
        EXPECT_EQ(readStyle(dir.path(), "X"), c.style) << c.content.toStdString();
    }
    QFile::remove(dir.filePath("TARNEL.INI"));
    // Only a missing file gives the fallback.
    EXPECT_EQ(readStyle(dir.path(), "Fallback"), "Fallback");
    writeStyle(dir.path(), "Seven");
    EXPECT_EQ(readFile(dir.filePath("TARNEL.INI")), "STYLE=Seven\r\n");
}

TEST(StartupFiles, SpoolerConfigurationBytes)
{
    QTemporaryDir dir;
    // The old content is longer than the new one, so the exact comparison shows the file is
    // replaced, with no tail left over.
    writeFile(dir.filePath("config.dat"), "stale content that is longer than the new one\r\n");
    writeSpoolerConfig(dir.path(), "COM3");
    EXPECT_EQ(readFile(dir.filePath("config.dat")), "<COM3>\r\n<INFILE.TXT>\r\n<DEBUG,N>\r\n");
}

TEST(PortDetection, OnlyPrinterAdaptersCount)
{
    QTemporaryDir dir;
    const QString sys = dir.path();
    QDir().mkpath(sys + "/class/tty");
    EXPECT_TRUE(detectPrinterPorts(sys).isEmpty());
    addTty(sys, "ttyS0", "serial8250");
    addTty(sys, "ttyUSB0", "pl2303");
    // The serial8250 tty is ignored, and only the pl2303 adapter is reported.
    EXPECT_EQ(detectPrinterPorts(sys), QStringList{"/dev/ttyUSB0"});
    addTty(sys, "ttyUSB1", "cp210x");
    qputenv("FISCAL_COM12", "/dev/ttyUSB1");
    // The cp210x adapter counts too. Because FISCAL_COM12 names its device, it is reported as
    // COM12 instead of /dev/ttyUSB1.
    EXPECT_EQ(detectPrinterPorts(sys), (QStringList{"/dev/ttyUSB0", "COM12"}));
    qunsetenv("FISCAL_COM12");
}

TEST(Startup, PortMessagesAndTheCompanyPortFallback)
{
    struct Case {
        QStringList devices;
        QString fiscalCom12;
        QString hkaLibrary;
        QString message;  // the start of the one message shown, if any
        QString port;
    };
    const QString virtualInUse = "Impresora virtual en uso (modelo STAR TSP650)";
    const QString noPrinter = "ERROR: No se ha detectado ninguna impresora.";
    const Case cases[] = {
        {{}, {}, {}, virtualInUse, "COM1"},                          // none, virtual printer: said so
        {{}, {}, "/opt/hka/libtfhka.so", noPrinter, "COM1"},         // none, real printer: first message
        // An adapter while the virtual printer prints: said so, with the setting to fill in.
        {{"ttyUSB0", "ttyUSB1"}, {}, {}, virtualInUse, "COM1"},      // two: the company port
        {{"ttyUSB0"}, {}, {}, virtualInUse, "/dev/ttyUSB0"},         // one
        {{"ttyUSB0"}, {}, "/opt/hka/libtfhka.so", {}, "/dev/ttyUSB0"},  // one, real printer: no message
        {{"ttyUSB3"}, "/dev/ttyUSB3", "/opt/hka/libtfhka.so", "ERROR: Asignacion de puerto invalida.", "COM12"},  // still used
    };
    for (const Case& c : cases) {
        TestEnvironment env(false);
        for (const QString& d : c.devices)
            addTty(env.sysRoot(), d, "pl2303");
        if (!c.fiscalCom12.isEmpty())
            qputenv("FISCAL_COM12", c.fiscalCom12.toUtf8());
        if (!c.hkaLibrary.isEmpty())
            settings().setText("printer/hkaLibrary", c.hkaLibrary);
        env.dm().start(env.sysRoot());
        qunsetenv("FISCAL_COM12");
        // At most one message is shown per start, and the real printer with one adapter shows
        // none.
        EXPECT_EQ(env.notes.messages.size(), c.message.isEmpty() ? 0 : 1) << c.port.toStdString();
        if (!c.message.isEmpty() && !env.notes.messages.isEmpty())
            EXPECT_TRUE(env.notes.messages.first().startsWith(c.message)) << env.notes.messages.first().toStdString();
        if (c.message == virtualInUse && !c.devices.isEmpty() && !env.notes.messages.isEmpty())
            EXPECT_TRUE(env.notes.messages.first().contains("ajuste printer/hkaLibrary"))
                << env.notes.messages.first().toStdString();
        EXPECT_EQ(gPuerto, c.port);
        // config.dat is written through toAnsi with whichever port was chosen, in every case.
        EXPECT_EQ(readFile(env.dataFolder() + "/config.dat"), toAnsi("<" + c.port + ">\r\n<INFILE.TXT>\r\n<DEBUG,N>\r\n"));
    }
}

TEST(Startup, BadDatabaseFilesStopTheStartAndAreLeftAlone)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    // A text file, 1000 zero bytes, and an empty file are each refused.
    const Case cases[] = {
        {"not a database", "hello, this is not a database at all\n"},
        {"truncated", QByteArray(1000, '\0')},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        TestEnvironment env(false);
        writeFile(env.databasePath(), c.content);
        const QString message = startupFailure(env);
        // A Spanish cause first, the engine's own text after it.
        EXPECT_TRUE(message.startsWith("Favor Ingresar nuevamente: No se puede abrir la base de datos " +
                                       env.databasePath() + ": el archivo no es una base de datos de Firebird"))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains("(motor: ")) << c.name;
        // The file is left byte for byte as it was, so a failed start never overwrites the
        // operator's file.
        EXPECT_EQ(readFile(env.databasePath()), c.content) << c.name;
    }
}

TEST(Startup, UnreadableDatabaseAndServerThatDoesNotAnswer)
{
    // Root can read a file with no permissions, so the unreadable-file case runs only for other
    // users.
    if (geteuid() != 0) {
        TestEnvironment env(false);
        writeFile(env.databasePath(), "x");
        QFile::setPermissions(env.databasePath(), QFileDevice::Permissions());
        EXPECT_FALSE(startupFailure(env).isEmpty());
    }
    TestEnvironment env(false);
    // The database is placed on a server at port 1 of the local host, where start() gets no
    // answer.
    qputenv("TARNELKAV_DATABASE", "127.0.0.1/1:/nowhere/tarnelkav.fdb");
    const QString message = startupFailure(env);
    qunsetenv("TARNELKAV_DATABASE");
    EXPECT_TRUE(message.startsWith("Favor Ingresar nuevamente: No se puede abrir la base de datos 127.0.0.1/1:"))
        << message.toStdString();
}

TEST(Startup, GarbageSettingsAndUnwritableFolderStopTheStart)
{
    {
        TestEnvironment env(false);
        // The settings file is ten bytes that begin with control bytes. The start stops with "no
        // es un archivo de texto" before any database file is created.
        writeFile(env.path("tarnelkav.ini"), QByteArray("\x00\x01\x02garbage", 10));
        setSettings(std::make_shared<Settings>(env.path("tarnelkav.ini")));
        EXPECT_TRUE(startupFailure(env).contains("no es un archivo de texto"));
        EXPECT_FALSE(QFileInfo::exists(env.databasePath()));
    }
    // A folder in place of config.dat cannot be replaced.
    TestEnvironment blocked(false);
    // config.dat is a folder with another folder inside it, so writing the file fails, and the
    // message says it cannot be replaced.
    QDir().mkpath(blocked.dataFolder() + "/config.dat/inside");
    EXPECT_TRUE(startupFailure(blocked).startsWith("Favor Ingresar nuevamente: No se puede reemplazar"));
}

// A full disk under the engine's work files stops the start with its cause instead of a
// crash: asked for more room than any disk has, the check says what is missing.
TEST(Startup, TooLittleRoomForTheEngineIsSaidBeforeTheEngineStarts)
{
    QTemporaryDir dir;
    EXPECT_EQ(engineRoomProblem(dir.path(), 1), "");
    // 2^62 bytes is more than any disk holds, so the check must report a full disk. One byte fits
    // and yields an empty string.
    const QString full = engineRoomProblem(dir.path(), qint64(1) << 62);
    EXPECT_TRUE(full.startsWith("el disco de la carpeta " + dir.path() + " esta lleno (quedan ")) << full.toStdString();
    EXPECT_TRUE(full.contains("Libere espacio")) << full.toStdString();
}

TEST(Startup, AHalfBuiltDatabaseLeftByAnInterruptedStartIsBuiltAgain)
{
    TestEnvironment env(false);
    // databaseUnderConstruction names the in-progress file beside the database. A 300000-byte
    // leftover there is discarded, and the database is built again with its company row.
    writeFile(databaseUnderConstruction(env.databasePath()), QByteArray(300000, 'x'));
    env.dm().start(env.sysRoot());
    EXPECT_FALSE(QFileInfo::exists(databaseUnderConstruction(env.databasePath())));
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
}

// The settings file as administrators write it, and the settings read from it.
#include "Settings.h"
#include "SettingsFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Only the permission bits are kept. The stat result is not checked, and since s starts zeroed, a
// missing file reads as 0.
mode_t modeOf(const QString& path)
{
    struct stat s {};
    ::stat(QFile::encodeName(path).constData(), &s);
    return s.st_mode & 0777;
}

// Restores the environment variables a test sets.
class ScopedEnv {
public:
    // Sets the variable for the object's lifetime and unsets it when the object is destroyed, even
    // when an assertion ends the test early. name_ keeps the caller's pointer, so that string must
    // outlive the object.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
    ~ScopedEnv() { qunsetenv(name_); }

private:
    const char* name_;
};
}

TEST(SettingsFile, ValuesAreReadWholeAsWritten)
{
    struct Case {
        QByteArray line;
        QString value;
    };
    const Case cases[] = {
        {"location=/srv/Ventas, 2024/tarnelkav.fdb", "/srv/Ventas, 2024/tarnelkav.fdb"},
        {"location = /srv/Ventas; 2024 # antes ", "/srv/Ventas; 2024 # antes"},
        {"location=\"  con blancos \"", "  con blancos "},
        {"location=\" fin \\\\\"", " fin \\"},
        {"location=\"dice \\\"hola\\\" y \\\\ fin\"", "dice \"hola\" y \\ fin"},
        {"location=C:\\Ventas\\datos.fdb", "C:\\Ventas\\datos.fdb"},
        {"location=/srv/Peña/Año.fdb", "/srv/Peña/Año.fdb"},
        {"location=", ""},
        {"location=a=b", "a=b"},
    };
    for (const Case& c : cases) {
        const SettingsFile file = SettingsFile::parse("[database]\r\n" + c.line + "\r\n", "x.ini");
        ASSERT_TRUE(file.problems().isEmpty()) << c.line.toStdString() << file.problems().join('|').toStdString();
        ASSERT_NE(file.find("database/location"), nullptr) << c.line.toStdString();
        EXPECT_EQ(file.find("Database/LOCATION")->value, c.value) << c.line.toStdString();
        EXPECT_EQ(file.find("database/location")->line, 2);
    }
}

TEST(SettingsFile, LinesThatCannotBeReadNameTheFileAndTheLine)
{
    struct Case {
        QByteArray content;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"[database]\nlocation /srv/x.fdb\n", 2, "clave=valor"},
        {"[database]\nlocation=\"/srv/x.fdb\n", 2, "comillas"},
        {"; nota\n[database\nlocation=/srv/x.fdb\n", 2, "]"},
        {"[database]\nlocation=/a\n\n[Database]\nLocation=/b\n", 5, "ya aparece en la línea 2"},
        {"[database]\nlocation=/srv/Pe\xf1" "a.fdb\n", 2, "UTF-8"},
        {"[database]\n=sin clave\n", 2, "clave=valor"},
    };
    for (const Case& c : cases) {
        const SettingsFile file = SettingsFile::parse(c.content, "/etc/tk.ini");
        ASSERT_EQ(file.problems().size(), 1) << c.content.toStdString();
        const QString expectedStart = QString("el archivo de configuración /etc/tk.ini, línea %1: ").arg(c.line);
        EXPECT_TRUE(file.problems().first().startsWith(expectedStart)) << file.problems().first().toStdString();
        EXPECT_TRUE(file.problems().first().contains(QString::fromUtf8(c.says))) << file.problems().first().toStdString();
    }
    // Comments, a byte-order mark, "[General]" and blank lines are not problems.
    const SettingsFile fine =
        SettingsFile::parse("\xef\xbb\xbf# nota\n\n[General]\ndatabase/location=/a\n  ; otra\n", "x.ini");
    EXPECT_TRUE(fine.problems().isEmpty());
    // Under [General], a key written as database/location is found by that full name.
    EXPECT_EQ(fine.find("database/location")->value, "/a");
}

TEST(SettingsFile, StoringKeepsEveryOtherLineAndReadsBackTheSameValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("conf/tk.ini");
    const QString values[] = {"plain", "  blancos  ", "\"entre comillas\"", "a\\b, c; d # e", " fin \\", "Peña"};
    // Each value must read back unchanged, so store has to quote and escape whatever the reader
    // would otherwise trim or unescape. The conf folder does not exist before the first store.
    for (const QString& value : values) {
        ASSERT_EQ(SettingsFile::store(path, "database/password", value), "");
        EXPECT_EQ(SettingsFile::read(path).find("database/password")->value, value);
    }
    writeFile(path, "; hecho a mano\n[database]\nlocation=/srv/a, b.fdb\n\n[printer]\nhkaLibrary=\n");
    ASSERT_EQ(SettingsFile::store(path, "database/password", "x"), "");
    ASSERT_EQ(SettingsFile::store(path, "installation/TipoInterfaz", "3"), "");
    ASSERT_EQ(SettingsFile::store(path, "printer/hkaLibrary", "/opt/hka.so"), "");
    // Hand-written lines and comments are kept. A new key in an existing section goes after that
    // section's last key. An existing empty value is filled in place. A new section is added at
    // the end after a blank line.
    EXPECT_EQ(readFile(path), "; hecho a mano\n[database]\nlocation=/srv/a, b.fdb\npassword=x\n\n[printer]\n"
                              "hkaLibrary=/opt/hka.so\n\n[installation]\nTipoInterfaz=3\n");
    // A value with a line break cannot be written on one line, so store returns an error text.
    EXPECT_NE(SettingsFile::store(path, "database/password", "dos\nlineas"), "");
}

TEST(SettingsFile, ANewFileIsPrivateAndAnOldOneKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tk.ini");
    const mode_t previous = ::umask(0);  // the most open a user could ask for
    ASSERT_EQ(SettingsFile::store(path, "installation/ServiceCodeHash", "h"), "");
    ::umask(previous);
    // Even with umask 0, a newly created file gets 0600.
    EXPECT_EQ(modeOf(path), 0600u);
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_EQ(SettingsFile::store(path, "installation/ServiceCodeHash", "h2"), "");
    // A rewrite keeps the 0640 the file was given afterwards.
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tk.ini"});  // no temporary left
}

TEST(Settings, KnownValuesMustReadAsTheirType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tk.ini");
    writeFile(path, "[installation]\nTipoInterfaz=abc\n[database]\nforcedWrites=quizas\nlocation=\n"
                    "[printer]\nvirtualFailError=96\n");
    qunsetenv("TARNELKAV_DATABASE_FORCEDWRITES");  // left by other tests; it would hide the file's value
    const QStringList problems = Settings(path).problems();
    ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
    EXPECT_EQ(problems[0], QString("el archivo de configuración %1, línea 5: el valor \"\" de database/location está "
                                   "vacío; escriba la ruta o quite la línea para usar la de omisión")
                               .arg(path));
    EXPECT_TRUE(problems[1].contains("línea 4: el valor \"quizas\" de database/forcedWrites debe ser 0 (no) o 1 (sí)"));
    EXPECT_TRUE(problems[2].contains("línea 2: el valor \"abc\" de installation/TipoInterfaz no es un número entero"));

    writeFile(path, "[installation]\nTipoInterfaz=3\n");
    EXPECT_TRUE(Settings(path).problems().isEmpty());
    // A variable named TARNELKAV_<SECTION>_<KEY> in upper case is checked like the file's value.
    // Its problem names the variable instead of a file line.
    const ScopedEnv env("TARNELKAV_INSTALLATION_TIPOINTERFAZ", "3x");
    EXPECT_EQ(Settings(path).problems(),
              QStringList{"la variable de entorno TARNELKAV_INSTALLATION_TIPOINTERFAZ: el valor \"3x\" de "
                          "installation/TipoInterfaz no es un número entero"});
}

TEST(Settings, TheDeskIsTheHostNameUnlessNamedAndANameMustFitTheTransactions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tk.ini");
    qunsetenv("TARNELKAV_INSTALLATION_DESK");
    writeFile(path, "[database]\npassword=x\n");
    // With no desk setting, the desk is the machine's host name. A given name is trimmed of outer
    // blanks.
    EXPECT_EQ(Settings(path).desk(), QSysInfo::machineHostName());
    writeFile(path, "[installation]\ndesk= Caja 2 \n");
    EXPECT_EQ(Settings(path).desk(), "Caja 2");
    EXPECT_TRUE(Settings(path).problems().isEmpty());
    writeFile(path, "[installation]\ndesk=\n");
    ASSERT_EQ(Settings(path).problems().size(), 1);
    EXPECT_TRUE(Settings(path).problems()[0].contains("de installation/desk está vacío"));
    // 101 characters is one more than the 100 allowed.
    writeFile(path, "[installation]\ndesk=" + QByteArray(101, 'x') + "\n");
    ASSERT_EQ(Settings(path).problems().size(), 1);
    EXPECT_TRUE(Settings(path).problems()[0].contains("tiene más de 100 letras"));
}

TEST(Settings, RelativePathsStartFromTheSettingsAndDataFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("etc/tk.ini");
    QDir().mkpath(dir.filePath("etc"));
    // Both variables are cleared, since otherwise they would replace the folder and location read
    // from the file.
    qunsetenv("TARNELKAV_DATA");
    qunsetenv("TARNELKAV_DATABASE");
    writeFile(path, "[paths]\ndata=../Datos, Peña\n[database]\nlocation=tienda; 2024.fdb\n");
    Settings s(path);
    // data is resolved from the settings file's folder: etc/../Datos, Peña becomes Datos, Peña. A
    // relative location is resolved from that data folder.
    EXPECT_EQ(s.dataFolder(), QDir::cleanPath(dir.filePath("Datos, Peña")));
    EXPECT_EQ(s.databaseName(), QDir::cleanPath(dir.filePath("Datos, Peña/tienda; 2024.fdb")));
    EXPECT_TRUE(s.databaseIsEmbedded());
    EXPECT_EQ(s.databaseNameSource(),
              QString("database/location en el archivo de configuración %1, línea 4").arg(path));

    // A leading ~ expands to the home folder. A host:path location is not embedded and is kept as
    // written.
    writeFile(path, "[paths]\ndata=~/ventas\n[database]\nlocation=tienda.example:ventas\n");
    Settings home(path);
    EXPECT_EQ(home.dataFolder(), QDir::homePath() + "/ventas");
    EXPECT_FALSE(home.databaseIsEmbedded());
    EXPECT_EQ(home.databaseName(), "tienda.example:ventas");
}

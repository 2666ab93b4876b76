#include "Settings.h"

#include "PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// The company's default service code; installers change it with --set-service-code.
const char* const kDefaultServiceCode = "TARNELKAV";

QString defaultIniPath()
{
    const QString fromEnv = qEnvironmentVariable("TARNELKAV_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tarnelkav/tarnelkav.ini";
}

QString environmentName(const QString& key)
{
    QString name = key.toUpper();
    name.replace('/', '_');
    return "TARNELKAV_" + name;
}

QString checkIniFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QString("no se puede leer el archivo de configuracion %1 (%2)").arg(path, file.errorString());
    const QByteArray head = file.read(64 * 1024);
    if (head.contains('\0'))
        return QString("el archivo de configuracion %1 no es un archivo de texto").arg(path);
    return {};
}
}

Settings::Settings() : Settings(defaultIniPath()) {}

Settings::Settings(const QString& iniPath)
    : ini_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)), problem_(checkIniFile(iniPath))
{
    if (problem_.isEmpty() && ini_->status() == QSettings::FormatError)
        problem_ = QString("el archivo de configuracion %1 tiene un formato invalido").arg(iniPath);
}

Settings::~Settings() = default;

QString Settings::filePath() const { return ini_->fileName(); }
QString Settings::fileProblem() const { return problem_; }

QString Settings::text(const QString& key, const QString& fallback) const
{
    const QByteArray env = qgetenv(environmentName(key).toLatin1().constData());
    if (!env.isNull())
        return QString::fromLocal8Bit(env);
    return ini_->value(key, fallback).toString();
}

int Settings::integer(const QString& key, int fallback) const
{
    bool ok = false;
    const int value = text(key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void Settings::setText(const QString& key, const QString& value)
{
    ini_->setValue(key, value);
    ini_->sync();
    QFile::setPermissions(ini_->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

QString Settings::dataFolder() const
{
    QString folder = qEnvironmentVariable("TARNELKAV_DATA");
    if (folder.isEmpty())
        folder = ini_->value("paths/data").toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tarnelkav";
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString Settings::databaseName() const
{
    QString name = qEnvironmentVariable("TARNELKAV_DATABASE");
    if (name.isEmpty())
        name = ini_->value("database/location").toString();
    if (name.isEmpty())
        name = dataFolder() + "/tarnelkav.fdb";
    return name;
}

bool Settings::databaseIsEmbedded() const
{
    // "host:alias" names a server; a path (even "C:/..." style is not used here) is a local file.
    const QString name = databaseName();
    const qsizetype colon = name.indexOf(':');
    return colon < 0 || name.startsWith('/') || name.startsWith('.');
}

QString Settings::databasePassword() const { return text("database/password", "masterkey"); }
int Settings::tipoInterfaz() const { return integer("installation/TipoInterfaz", 0); }
QString Settings::marcaOrdenCompra() const { return text("installation/MarcaOrdenCompra"); }
QString Settings::serieConDireccion() const { return text("installation/SerieConDireccion"); }

QString Settings::webAddress() const { return text("ui/WebAddress", "https://tarnelkav.example/"); }

QString Settings::serviceCodeHash() const
{
    const QString stored = text("installation/ServiceCodeHash");
    if (!stored.isEmpty())
        return stored;
    static const QString defaultHash = hashSecret(kDefaultServiceCode);
    return defaultHash;
}

namespace {
std::shared_ptr<Settings>& currentSettings()
{
    static std::shared_ptr<Settings> instance;
    return instance;
}
}

Settings& settings()
{
    auto& s = currentSettings();
    if (!s)
        s = std::make_shared<Settings>();
    return *s;
}

void setSettings(std::shared_ptr<Settings> s) { currentSettings() = std::move(s); }

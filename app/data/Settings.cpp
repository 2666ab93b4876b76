/*
 * Reads the program's configuration. An environment variable derived from a key overrides that
 * key's line in the INI file, and some values are turned into paths, numbers and the database
 * name. find is the single lookup every reader goes through. problems checks the typed keys
 * through the same lookup, so a bad override is reported as the variable rather than as a file
 * line. setText writes through SettingsFile and then re-reads the whole file, so later lookups see
 * the new value. A process-wide instance is created on the first call to settings(), unless
 * setSettings installed one before.
 */
#include "Settings.h"

#include "Errors.h"
#include "PasswordHash.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

namespace {
// The company's default service code; installers change it with --set-service-code.
const char* const kDefaultServiceCode = "TARNELKAV";

enum class SettingType { Text, Path, Integer, Flag, DeskName };

struct KnownSetting {
    const char* key;
    SettingType type;
};

// The settings whose values must read as a type; any other key is plain text.
constexpr KnownSetting kTypedSettings[] = {
    {"database/location", SettingType::Path},
    {"paths/data", SettingType::Path},
    {"database/forcedWrites", SettingType::Flag},
    {"installation/TipoInterfaz", SettingType::Integer},
    {"installation/desk", SettingType::DeskName},
    {"printer/virtualPaperOut", SettingType::Flag},
    {"printer/virtualExclusivePort", SettingType::Flag},
    {"printer/virtualNoAnswer", SettingType::Flag},
    {"printer/virtualFailAtCommand", SettingType::Integer},
    {"printer/virtualFailError", SettingType::Integer},
};

QString defaultIniPath()
{
    // A non-empty variable replaces the per-user path; an empty one counts as unset.
    const QString fromEnv = qEnvironmentVariable("TARNELKAV_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tarnelkav/tarnelkav.ini";
}

// Turns a key into its overriding variable: upper case, slashes turned into underscores, behind
// the program prefix. installation/desk is therefore read from the variable ending in
// _INSTALLATION_DESK.
QString environmentName(const QString& key)
{
    QString name = key.toUpper();
    name.replace('/', '_');
    return "TARNELKAV_" + name;
}

// Why `value` does not read as `type`; empty when it does.
QString typeProblem(SettingType type, const QString& value)
{
    // The pattern allows at most nine digits, so any match fits in an int: 999999999 passes and
    // 1234567890 is refused. Values are not trimmed here, so " 1" fails both Integer and Flag,
    // while DeskName is measured after trimming.
    static const QRegularExpression integer("^[+-]?[0-9]{1,9}$");
    switch (type) {
    case SettingType::Text:
        return {};
    case SettingType::Path:
        return value.isEmpty() ? "está vacío; escriba la ruta o quite la línea para usar la de omisión" : QString();
    case SettingType::Integer:
        return integer.match(value).hasMatch() ? QString() : "no es un número entero";
    case SettingType::Flag:
        return value == "0" || value == "1" ? QString() : "debe ser 0 (no) o 1 (sí)";
    case SettingType::DeskName:
        if (value.trimmed().isEmpty())
            return "está vacío; escriba el nombre del puesto o quite la línea para usar el nombre de la máquina";
        return value.trimmed().size() > kDeskNameLength ? QString("tiene más de %1 letras").arg(kDeskNameLength)
                                                       : QString();
    }
    return {};
}

// "~" and "~/..." stand for the home folder, as in a shell.
QString withHome(const QString& path)
{
    // Only a bare ~ or a leading ~/ is expanded: ~/db becomes the home path plus /db, while ~other
    // stays as written.
    if (path == "~" || path.startsWith("~/"))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString resolvedAgainst(const QString& folder, const QString& path)
{
    // An absolute path ignores folder, while a relative one is joined to it. cleanPath folds . and
    // .. segments, so data/../x.fdb against /srv gives /srv/x.fdb.
    return QDir::cleanPath(QDir(folder).absoluteFilePath(withHome(path)));
}
}

Settings::Settings() : Settings(defaultIniPath()) {}

Settings::Settings(const QString& iniPath) : path_(iniPath), file_(SettingsFile::read(iniPath)) {}

Settings::~Settings() = default;

QString Settings::filePath() const { return path_; }

std::optional<Settings::Found> Settings::find(const QString& key) const
{
    const QString variable = environmentName(key);
    const QByteArray env = qgetenv(variable.toLatin1().constData());
    // Only an unset variable (a null array) falls through to the file. A variable result carries
    // the variable's name and no line, a file result carries its line and no name, and problemAt
    // relies on that split.
    if (!env.isNull())
        return Found{QString::fromUtf8(env), variable};
    if (const SettingsEntry* entry = file_.find(key))
        return Found{entry->value, {}, entry->line};
    return std::nullopt;
}

QString Settings::problemAt(const Found& found, const QString& text) const
{
    if (!found.variable.isEmpty())
        return QString("la variable de entorno %1: %2").arg(found.variable, text);
    return settingsLineProblem(path_, found.line, text);
}

QStringList Settings::problems() const
{
    QStringList all = file_.problems();
    // Keys set nowhere are not reported, because their readers use the fallback.
    for (const KnownSetting& known : kTypedSettings) {
        const std::optional<Found> found = find(known.key);
        if (!found)
            continue;
        const QString problem = typeProblem(known.type, found->value);
        if (!problem.isEmpty())
            all << problemAt(*found, QString("el valor \"%1\" de %2 %3").arg(found->value, known.key, problem));
    }
    return all;
}

QString Settings::text(const QString& key, const QString& fallback) const
{
    const std::optional<Found> found = find(key);
    return found ? found->value : fallback;
}

int Settings::integer(const QString& key, int fallback) const
{
    bool ok = false;
    const int value = text(key).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void Settings::setText(const QString& key, const QString& value)
{
    const QString error = SettingsFile::store(path_, key, value);
    if (!error.isEmpty())
        throw AppError(error);
    // If store fails, the exception leaves file_ unchanged. On success the re-read also picks up
    // any other edits made to the file.
    file_ = SettingsFile::read(path_);
}

QString Settings::dataFolder() const
{
    const QString fromEnv = qEnvironmentVariable("TARNELKAV_DATA");
    if (!fromEnv.isEmpty())
        return resolvedAgainst(QDir::currentPath(), fromEnv);
    // A relative paths/data counts from the INI file's folder when it comes from the file. It
    // counts from the working directory when it comes from a variable, as the data variable above
    // also does. An empty value falls back to the user's data location.
    if (const std::optional<Found> found = find("paths/data"); found && !found->value.isEmpty()) {
        const QString base = found->variable.isEmpty() ? QFileInfo(path_).absolutePath() : QDir::currentPath();
        return resolvedAgainst(base, found->value);
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tarnelkav";
}

QString Settings::rawDatabaseName() const
{
    const QString fromEnv = qEnvironmentVariable("TARNELKAV_DATABASE");
    return fromEnv.isEmpty() ? text("database/location") : fromEnv;
}

QString Settings::databaseNameSource() const
{
    if (!qEnvironmentVariable("TARNELKAV_DATABASE").isEmpty())
        return "la variable de entorno TARNELKAV_DATABASE";
    const std::optional<Found> found = find("database/location");
    if (!found || found->value.isEmpty())
        return {};
    if (!found->variable.isEmpty())
        return "la variable de entorno " + found->variable;
    return QString("database/location en el archivo de configuración %1, línea %2")
        .arg(path_, QString::number(found->line));
}

QString Settings::databaseName() const
{
    const QString name = rawDatabaseName();
    if (name.isEmpty())
        return dataFolder() + "/tarnelkav.fdb";
    // Only a local file is resolved against the data folder; a server name such as host:alias is
    // passed on unchanged.
    return databaseIsEmbedded() ? resolvedAgainst(dataFolder(), name) : name;
}

bool Settings::databaseIsEmbedded() const
{
    // "host:alias" (or "host/port:path") names a server; anything else is a local file.
    const QString name = rawDatabaseName();
    // A leading /, . or ~ marks a local path even when a colon follows. So ./a:b.fdb is local,
    // srv:emp is a server, and a name without a colon is always a file.
    return !name.contains(':') || name.startsWith('/') || name.startsWith('.') || name.startsWith('~');
}

QString Settings::databasePassword() const { return text("database/password", "masterkey"); }
int Settings::tipoInterfaz() const { return integer("installation/TipoInterfaz", 0); }
QString Settings::desk() const
{
    const QString host = QSysInfo::machineHostName().left(kDeskNameLength);
    // The host name is cut to kDeskNameLength before it serves as the fallback, and the result is
    // trimmed, so a configured "  CAJA " reads as CAJA.
    return text("installation/desk", host.isEmpty() ? QString("PUESTO") : host).trimmed();
}

QString Settings::marcaOrdenCompra() const { return text("installation/MarcaOrdenCompra"); }
QString Settings::serieConDireccion() const { return text("installation/SerieConDireccion"); }

QString Settings::webAddress() const { return text("ui/WebAddress", "https://tarnelkav.example/"); }

QString Settings::serviceCodeHash() const
{
    const QString stored = text("installation/ServiceCodeHash");
    if (!stored.isEmpty())
        return stored;
    // The default hash is computed once per process and then reused.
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
    // A reference returned here stays valid only while some shared_ptr still owns that object.
    // setSettings drops this holder's ownership.
    if (!s)
        s = std::make_shared<Settings>();
    return *s;
}

void setSettings(std::shared_ptr<Settings> s) { currentSettings() = std::move(s); }

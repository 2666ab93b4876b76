#pragma once
// Installation settings: one INI file (TARNELKAV_CONFIG, else the user's configuration
// folder, read as SettingsFile describes), every value overridable by an environment
// variable TARNELKAV_<GROUP>_<KEY> (upper case). TARNELKAV_DATA and TARNELKAV_DATABASE
// override the data folder and the database connection name. The keys are listed in
// README.md; the known ones are checked against their type before the start goes on.
#include "SettingsFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The longest desk name a transaction keeps (MOVIMIENTO.PUESTO).
inline constexpr int kDeskNameLength = 100;

class Settings {
public:
    // Reads the file named by TARNELKAV_CONFIG, else <config folder>/tarnelkav/tarnelkav.ini.
    Settings();
    explicit Settings(const QString& iniPath);
    ~Settings();

    QString filePath() const;
    // Every line of the file that cannot be read and every known setting whose value does
    // not read as its type, each naming the file (or the environment variable), the key
    // and the line. Empty when everything is usable.
    QStringList problems() const;

    QString text(const QString& key, const QString& fallback = {}) const;
    int integer(const QString& key, int fallback) const;
    // Stores the value in the file (created private to its owner). Throws AppError.
    void setText(const QString& key, const QString& value);

    // Data folder (embedded database, printer journals, "config.dat", spooler folders).
    // A relative `paths/data` is taken from the settings file's folder.
    QString dataFolder() const;
    // A file path for the embedded engine or "host:alias" for a server. A relative file
    // path is taken from the data folder.
    QString databaseName() const;
    bool databaseIsEmbedded() const;
    // Where the database's name came from ("la variable de entorno ...", or the key, file
    // and line); empty for the default name in the data folder.
    QString databaseNameSource() const;
    QString databasePassword() const;
    int tipoInterfaz() const;
    // The name of this desk (`installation/desk`, the machine's host name by default): the
    // transactions it captures carry it, so desks sharing one database server keep to their own.
    QString desk() const;
    QString marcaOrdenCompra() const;
    QString serieConDireccion() const;
    // The program's web page (status bar link, logo).
    QString webAddress() const;
    // Salted hash of the service access code of the three-decimal switch.
    QString serviceCodeHash() const;

private:
    // The value of `key` from the environment or the file, with where it came from.
    struct Found {
        QString value;
        QString variable;  // the environment variable it came from, or empty
        int line = 0;      // its line in the file
    };
    QString problemAt(const Found& found, const QString& text) const;
    std::optional<Found> find(const QString& key) const;
    QString rawDatabaseName() const;

    QString path_;
    SettingsFile file_;
};

// The process-wide settings; set once at start (tests install their own).
Settings& settings();
void setSettings(std::shared_ptr<Settings> s);

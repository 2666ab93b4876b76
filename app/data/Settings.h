#pragma once
// Installation settings: one INI file (TARNELKAV_CONFIG, else the user's configuration
// folder), every value overridable by an environment variable TARNELKAV_<GROUP>_<KEY>
// (upper case). TARNELKAV_DATA and TARNELKAV_DATABASE override the data folder and the
// database connection name. The keys are listed in README.md.
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

class Settings {
public:
    // Reads the file named by TARNELKAV_CONFIG, else <config folder>/tarnelkav/tarnelkav.ini.
    Settings();
    explicit Settings(const QString& iniPath);
    ~Settings();

    QString filePath() const;
    // Empty when the file is fine; else a readable cause (unreadable, not an INI file).
    QString fileProblem() const;

    QString text(const QString& key, const QString& fallback = {}) const;
    int integer(const QString& key, int fallback) const;
    void setText(const QString& key, const QString& value);

    // Data folder (embedded database, printer journals, "config.dat", spooler folders).
    QString dataFolder() const;
    // A file path for the embedded engine or "host:alias" for a server.
    QString databaseName() const;
    bool databaseIsEmbedded() const;
    QString databasePassword() const;
    int tipoInterfaz() const;
    QString marcaOrdenCompra() const;
    QString serieConDireccion() const;
    // The program's web page (status bar link, logo).
    QString webAddress() const;
    // Salted hash of the service access code of the three-decimal switch.
    QString serviceCodeHash() const;

private:
    std::unique_ptr<QSettings> ini_;
    QString problem_;
};

// The process-wide settings; set once at start (tests install their own).
Settings& settings();
void setSettings(std::shared_ptr<Settings> s);

#pragma once
// The installation settings file as administrators write it by hand:
//   [group]          a group; "[General]" means no group
//   key=value        a value: everything after the first "=", without the blanks around it
//   ; or #           a comment line
// A value is taken whole: commas, semicolons and "#" are part of it, so a path such as
// "/srv/Ventas, 2024" reads as written. A value wholly in double quotes loses them, and
// inside them \" and \\ stand for " and \ (how values with blanks at either end are kept).
// Keys are "group/key" and match whatever their letter case.
#include <QList>
#include <QString>
#include <QStringList>

struct SettingsEntry {
    QString key;  // "group/key" as written
    QString value;
    int line;
};

class SettingsFile {
public:
    // `path` only names the file in the problems found.
    static SettingsFile parse(const QByteArray& content, const QString& path);
    // A missing file reads as an empty one; an unreadable one is a problem.
    static SettingsFile read(const QString& path);

    const QString& path() const { return path_; }
    const QList<SettingsEntry>& entries() const { return entries_; }
    const SettingsEntry* find(const QString& key) const;
    // Every line that could not be read, each naming the file and the line.
    const QStringList& problems() const { return problems_; }

    // Sets `key` to `value` in the file at `path`, keeping every other line. A new file
    // is private to its owner from the moment it exists; the old one is replaced whole
    // and keeps its permissions. Returns an error text, empty on success.
    static QString store(const QString& path, const QString& key, const QString& value);

private:
    void addProblem(int line, const QString& text);

    QString path_;
    QList<SettingsEntry> entries_;
    QStringList problems_;
};

// "el archivo de configuración <path>, línea <n>: <text>"
QString settingsLineProblem(const QString& path, int line, const QString& text);

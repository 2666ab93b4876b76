/*
 * Reads and rewrites the hand-written installation settings file. read() turns a missing,
 * unreadable or binary file into a SettingsFile with no entries, adding a problem for the last
 * two, and hands text files to parse(). parse() walks the lines, tracks the current group, and
 * either keeps each "group/key" entry with its line number or records a problem for that line.
 * store() parses the file again and refuses to write while any problem remains. It then edits or
 * inserts the key's single line and passes the whole text to replacePrivately(), which swaps it in
 * with a rename.
 */
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString settingsLineProblem(const QString& path, int line, const QString& text)
{
    return QString("el archivo de configuración %1, línea %2: %3").arg(path, QString::number(line), text);
}

namespace {
// The text inside double quotes, with \" and \\ read as " and \; nothing when the
// closing quote is missing or not the last character.
std::optional<QString> unquoted(const QString& quoted)
{
    QString value;
    // Starts at 1, past the opening quote the caller has already checked. Between the quotes,
    // a\"b\\c gives a"b\c. A backslash before any other character is kept as written.
    for (qsizetype i = 1; i < quoted.size(); ++i) {
        const QChar c = quoted[i];
        if (c == '\\' && i + 1 < quoted.size() && (quoted[i + 1] == '"' || quoted[i + 1] == '\\')) {
            value += quoted[++i];
        } else if (c == '"') {
            // A quote before the end, as in "a"b, makes the whole value unreadable rather than
            // cutting it short.
            if (i != quoted.size() - 1)
                return std::nullopt;
            return value;
        } else {
            value += c;
        }
    }
    // Reached when the text ends without a closing quote, or when its last quote was escaped.
    return std::nullopt;
}

QString quotedIfNeeded(const QString& value)
{
    // Quoting is needed only for blanks at either end, because parse() trims values, and for a
    // leading quote, because parse() unquotes those values. "Ventas, 2024" stays bare, while a
    // value that starts with a quote is wrapped so it reads back unchanged.
    const bool needsQuotes = value != value.trimmed() || value.startsWith('"');
    if (!needsQuotes)
        return value;
    QString escaped = value;
    // Backslashes are doubled first, so the backslashes then added before quotes are not doubled
    // again.
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

// "a/b/c" gives the group "a/b"; a key without "/" has no group.
QString groupOf(const QString& key) { return key.contains('/') ? key.section('/', 0, -2) : QString(); }

bool isGroupLine(const QString& trimmed) { return trimmed.startsWith('['); }
bool isCommentLine(const QString& trimmed) { return trimmed.startsWith(';') || trimmed.startsWith('#'); }

QString groupName(const QString& trimmed)
{
    // Drops the brackets and surrounding blanks, so "[ Ventas ]" gives "Ventas". "[general]" in
    // any letter case names the top level, the same as keys before the first group.
    const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return name.compare("General", Qt::CaseInsensitive) == 0 ? QString() : name;
}

// Splits decoded text for store(). Because the BOM and every CR are removed, a file with CR LF
// endings is written back with LF endings.
QStringList textLines(const QByteArray& content)
{
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.remove('\r');
    return text.split('\n');
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Written beside the old file under a private temporary name, then renamed over it: a
// reader sees the old file or the new one, never half of it, and nobody else can read it.
QString replacePrivately(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QString("no se puede crear la carpeta de %1").arg(path);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    QByteArray temporary = target + ".XXXXXX";
    // mkstemp creates a uniquely named file, readable only by its owner, in the target's own
    // folder, so the later rename stays within one file system.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return QString("no se puede escribir junto a %1: %2").arg(path, errnoText());
    // fsync before the rename makes the new content reach the disk before the name points to it.
    bool ok = ::write(fd, bytes.constData(), bytes.size()) == bytes.size() && ::fsync(fd) == 0;
    // An existing file's permission bits are copied to the temporary file; a new file keeps
    // mkstemp's owner-only mode.
    if (ok && exists)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    // errno is captured before close() can overwrite it, so the reported cause is the write, fsync
    // or fchmod failure.
    const QString failure = errnoText();
    // close() runs even after a failure, and its own failure also fails the write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.constData(), target.constData()) == 0)
        return {};
    ::unlink(temporary.constData());
    // When every step before the rename succeeded, errno now holds the rename's failure; otherwise
    // the captured cause is reported. The temporary file is removed in both cases.
    return QString("no se puede escribir %1: %2").arg(path, ok ? errnoText() : failure);
}
}

void SettingsFile::addProblem(int line, const QString& text) { problems_ << settingsLineProblem(path_, line, text); }

SettingsFile SettingsFile::parse(const QByteArray& content, const QString& path)
{
    SettingsFile file;
    file.path_ = path;
    QString group;
    int number = 0;
    for (const QByteArray& raw : content.split('\n')) {
        ++number;
        // A fresh decoder for each line ties an invalid UTF-8 sequence to its own line number, and
        // the decoding of one line does not carry into the next.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // A BOM is removed wherever it appears, not only at the start of the first line.
        const QString line = QString(utf8(raw)).remove('\r').remove(QChar(0xFEFF));
        if (utf8.hasError()) {
            file.addProblem(number, "el texto no está en UTF-8; guarde el archivo como UTF-8");
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || isCommentLine(trimmed))
            continue;
        if (isGroupLine(trimmed)) {
            if (!trimmed.endsWith(']'))
                file.addProblem(number, QString("falta el \"]\" que cierra el grupo %1").arg(trimmed));
            // A header without "]" is reported but still switches the group, so the keys after it
            // are read under that group.
            group = groupName(trimmed);
            continue;
        }
        // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c". With no "=",
        // left(-1) returns the whole line, which the check below then rejects.
        const qsizetype equals = line.indexOf('=');
        const QString name = line.left(equals).trimmed();
        if (equals < 0 || name.isEmpty()) {
            file.addProblem(number, QString("\"%1\" no tiene la forma clave=valor").arg(trimmed));
            continue;
        }
        QString value = line.mid(equals + 1).trimmed();
        if (value.startsWith('"')) {
            const std::optional<QString> inner = unquoted(value);
            if (!inner) {
                file.addProblem(number, QString("las comillas del valor de %1 no están bien cerradas").arg(name));
                continue;
            }
            value = *inner;
        }
        const QString key = group.isEmpty() ? name : group + '/' + name;
        // The lookup ignores letter case, so "Paths/Data" after "paths/data" is a duplicate. The
        // first entry is kept and the later line is reported.
        if (const SettingsEntry* earlier = file.find(key)) {
            file.addProblem(number, QString("la clave %1 ya aparece en la línea %2; deje una sola")
                                        .arg(key, QString::number(earlier->line)));
            continue;
        }
        file.entries_.push_back({key, value, number});
    }
    return file;
}

SettingsFile SettingsFile::read(const QString& path)
{
    QFile f(path);
    if (!f.exists()) {
        SettingsFile empty;
        empty.path_ = path;
        return empty;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        SettingsFile unreadable;
        unreadable.path_ = path;
        unreadable.problems_ << QString("no se puede leer el archivo de configuración %1 (%2)").arg(path, f.errorString());
        return unreadable;
    }
    const QByteArray content = f.readAll();
    // A NUL byte marks the file as binary, and none of it is parsed.
    if (content.contains('\0')) {
        SettingsFile binary;
        binary.path_ = path;
        binary.problems_ << QString("el archivo de configuración %1 no es un archivo de texto").arg(path);
        return binary;
    }
    return parse(content, path);
}

const SettingsEntry* SettingsFile::find(const QString& key) const
{
    // A linear, case-insensitive scan that returns the first match; parse() keeps keys unique, so
    // there is no second one.
    for (const SettingsEntry& e : entries_)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString SettingsFile::store(const QString& path, const QString& key, const QString& value)
{
    // A line break would split the value, and parse() would read the second part as a separate
    // line.
    if (value.contains('\n') || value.contains('\r'))
        return QString("el valor de %1 no puede tener saltos de línea").arg(key);
    QFile existing(path);
    // A file that cannot be opened is treated as empty, so the key is written into a new file.
    const QByteArray content = existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray();
    const SettingsFile current = parse(content, path);
    // Refusing to write while problems remain keeps each entry's line number pointing at the
    // matching element of lines below.
    if (!current.problems().isEmpty())
        return current.problems().join('\n') + "\ncorrija el archivo antes de guardar " + key;
    QStringList lines = content.isEmpty() ? QStringList() : textLines(content);
    // The empty element left by a final newline is dropped; the newline is added back when the
    // lines are joined.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString group = groupOf(key);
    const QString newLine = key.mid(group.isEmpty() ? 0 : group.size() + 1) + '=' + quotedIfNeeded(value);
    if (const SettingsEntry* entry = current.find(key)) {
        // Entry line numbers count from 1.
        lines[entry->line - 1] = newLine;
    } else {
        // After the last line of the key's group, or a new group at the end.
        qsizetype at = -1;
        QString inGroup;
        // Example: for "printer/port" in the lines "[db]", "name=x", "[printer]", "model=1", the
        // matching header sets at to 3 and "model=1" sets it to 4, so the new line goes after
        // "model=1". A matching header alone still sets at, so an empty group gets the key right
        // after its header. When the group appears twice, its last appearance wins.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString trimmed = lines[i].trimmed();
            if (isGroupLine(trimmed))
                inGroup = groupName(trimmed);
            else if (!trimmed.isEmpty() && !isCommentLine(trimmed) && inGroup.compare(group, Qt::CaseInsensitive) == 0)
                at = i + 1;
            if (isGroupLine(trimmed) && inGroup.compare(group, Qt::CaseInsensitive) == 0)
                at = i + 1;
        }
        // A top-level key in a file with no top-level lines goes to the very top, before the first
        // group.
        if (at < 0 && group.isEmpty())
            at = 0;
        if (at >= 0) {
            lines.insert(at, newLine);
        } else {
            // An unknown group is added at the end, after a blank separator line.
            if (!group.isEmpty()) {
                if (!lines.isEmpty())
                    lines << QString();
                lines << '[' + group + ']';
            }
            lines << newLine;
        }
    }
    return replacePrivately(path, (lines.join('\n') + '\n').toUtf8());
}

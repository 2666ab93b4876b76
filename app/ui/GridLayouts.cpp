#include "GridLayouts.h"

#include "Errors.h"
#include "Notifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
// Larger files are not read at all, with a warning.
constexpr qint64 kMaxFileSize = 256 * 1024;

QString plainName(const QString& name)
{
    static const QRegularExpression plain("^[A-Za-z0-9_]+$");
    // Only letters, digits and underscores pass, so the file name cannot leave the GridView
    // folder.
    if (!plain.match(name).hasMatch())
        throw AppError(QString("Nombre de vista no valido: '%1'.").arg(name));
    return name;
}

// The name typed for a layout may not break the line it is stored in.
QString storableName(QString name)
{
    // A '|' would split the name into items and a line break would split the layout into two
    // lines.
    name.replace('|', ' ').replace('\r', ' ').replace('\n', ' ');
    return name.trimmed();
}
}

GridLayouts::GridLayouts(const QString& programFolder, const QString& formName, const QString& viewName)
{
    const QString folder = QDir(programFolder).filePath("GridView");
    QDir().mkpath(folder);
    path_ = QDir(folder).filePath(plainName(formName) + plainName(viewName) + ".vw");
}

QString GridLayouts::composeLine(const QString& name, const QVector<ColumnLayout>& columns)
{
    QString line = name;
    // Name "Ventas" with column {2, PRECIO, -1, visible} gives "Ventas|2,PRECIO,-1,True".
    for (const ColumnLayout& c : columns)
        // One substitution for all four: a name holding "%1" stays as it is.
        line += QString("|%1,%2,%3,%4")
                    .arg(QString::number(c.index), c.name, QString::number(c.groupIndex), c.visible ? "True" : "False");
    return line;
}

std::optional<LayoutLine> GridLayouts::parseLine(const QString& line)
{
    const QStringList items = line.split('|');
    LayoutLine layout{items.first(), {}};
    if (layout.name.trimmed().isEmpty())
        return std::nullopt;
    for (int i = 1; i < items.size(); ++i) {
        const QStringList parts = items[i].split(',');
        if (parts.size() != 4)
            return std::nullopt;
        bool indexOk = false;
        bool groupOk = false;
        // Only the exact text "True" makes a column visible; any other text hides it.
        ColumnLayout c{parts[0].toInt(&indexOk), parts[1], parts[2].toInt(&groupOk), parts[3] == "True"};
        if (!indexOk || !groupOk || c.index < 0 || c.groupIndex < -1 || c.name.isEmpty())
            return std::nullopt;
        layout.columns << c;
    }
    return layout;
}

QStringList GridLayouts::layoutLines(const QByteArray& content, bool& damaged)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(content);
    damaged = utf8.hasError();
    QStringList lines;
    // Content that is not valid UTF-8 is dropped as a whole.
    if (damaged)
        return lines;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        // Removes the \r of CRLF line ends; a line that does not parse is left out and marks the
        // file damaged.
        const QString clean = QString(line).remove('\r');
        if (parseLine(clean))
            lines << clean;
        else
            damaged = true;
    }
    return lines;
}

void GridLayouts::read()
{
    // Cleared first, so a missing or unreadable file leaves an empty list.
    FOpciones.clear();
    QFile file(path_);
    if (!file.exists())
        return;
    const QString shortName = QFileInfo(path_).fileName();
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        notifier().message(QString("El archivo de vistas %1 no se puede leer y se ignora.").arg(shortName),
                           Notifier::Kind::Warning);
        return;
    }
    bool dropped = false;
    FOpciones = layoutLines(file.readAll(), dropped);
    if (dropped)
        notifier().message(QString("El archivo de vistas %1 esta dañado: se ignoran las vistas que no se pueden leer.")
                               .arg(shortName),
                           Notifier::Kind::Warning);
}

void GridLayouts::save() const
{
    QSaveFile file(path_);
    // QSaveFile replaces the file only at commit, so a failed write leaves the old file in place;
    // the text ends with a newline.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write((FOpciones.join('\n') + '\n').toUtf8()) < 0 ||
        !file.commit())
        throw AppError(QString("No se pudo guardar el archivo de vistas %1: %2").arg(path_, file.errorString()));
}

QStringList GridLayouts::rebuild(const QVector<ColumnLayout>& current)
{
    read();
    const QString original = composeLine(kOriginal, current);
    if (FOpciones.size() <= 1) {
        FOpciones = {original};
        save();
    }
    FOpciones[0] = original;
    QStringList names;
    for (const QString& line : FOpciones)
        names << line.section('|', 0, 0);
    return names;
}

std::optional<int> GridLayouts::agregarVistaActual(const QVector<ColumnLayout>& original,
                                                   const QVector<ColumnLayout>& current)
{
    read();
    const std::optional<QString> typed = notifier().input("Nueva Vista", "Ingrese Nombre de Vista");
    if (!typed)
        return std::nullopt;
    const QString name = storableName(*typed);
    if (name.isEmpty()) {
        notifier().message("Error..!!! No se puede ingresar con nombre de vista en Blanco... vista no guardada..!!!",
                           Notifier::Kind::Error);
        return std::nullopt;
    }
    // An empty file first gets the original layout, so a new view never takes index 0; after the
    // original and two views, the new one gets index 3.
    if (FOpciones.isEmpty())
        FOpciones << composeLine(kOriginal, original);
    FOpciones << composeLine(name, current);
    save();
    return static_cast<int>(FOpciones.size()) - 1;
}

bool GridLayouts::actualizarVistaSeleccionada(int selected, const QVector<ColumnLayout>& current)
{
    read();
    // An index outside the list gives an empty name and the same refusal as a blank one.
    const QString name = selected >= 0 && selected < FOpciones.size() ? FOpciones[selected].section('|', 0, 0) : QString();
    if (name.trimmed().isEmpty()) {
        notifier().message("Error..!!! No se puede actualizar con nombre de vista en Blanco... vista no guardada..!!!",
                           Notifier::Kind::Error);
        return false;
    }
    FOpciones[selected] = composeLine(name, current);
    save();
    return true;
}

bool GridLayouts::eliminarVistaSeleccionada(int selected)
{
    read();
    if (selected == 0) {
        notifier().message("Error... !!! Vista Orignal no puede ser eliminada.", Notifier::Kind::Error);
        return false;
    }
    // Any other index outside the list is refused without a message.
    if (selected < 0 || selected >= FOpciones.size())
        return false;
    FOpciones.removeAt(selected);
    save();
    return true;
}

std::optional<LayoutLine> GridLayouts::layout(int line)
{
    read();
    if (line < 0 || line >= FOpciones.size())
        return std::nullopt;
    return parseLine(FOpciones[line]);
}

#pragma once
// Saved column layouts ("views") of a grid: one text file per grid in the folder
// "GridView", one line per layout, line 0 being "Vista Original". No widgets here.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct ColumnLayout {
    int index = 0;        // position of the column in the view
    QString name;         // the column's name (its field)
    int groupIndex = -1;  // -1 when not grouped
    bool visible = true;
};

struct LayoutLine {
    QString name;
    QVector<ColumnLayout> columns;
};

class GridLayouts {
public:
    static constexpr const char* kOriginal = "Vista Original";

    // `formName` and `viewName` make the file name; they must be plain names (letters,
    // digits, "_") so the file stays inside "GridView". Creates the folder when missing.
    GridLayouts(const QString& programFolder, const QString& formName, const QString& viewName);

    QString filePath() const { return path_; }
    const QStringList& lines() const { return FOpciones; }

    static QString composeLine(const QString& name, const QVector<ColumnLayout>& columns);
    // Nothing for a line that is not a layout.
    static std::optional<LayoutLine> parseLine(const QString& line);

    // The layout lines of a file's content (UTF-8, lines ended by LF or CR LF). `damaged` is
    // set when lines that are not layouts were dropped, or all of them for text that is not UTF-8.
    static QStringList layoutLines(const QByteArray& content, bool& damaged);

    // Reads the file; lines that are not layouts are dropped with one message.
    void read();
    void save() const;

    // The radio list: the names of the layouts, "Vista Original" composed from `current`
    // at place 0 (the file is written when it held at most one line).
    QStringList rebuild(const QVector<ColumnLayout>& current);
    // "Agregar Vista Actual": asks the name; returns the new line's number. `original`
    // starts a file that has no line yet.
    std::optional<int> agregarVistaActual(const QVector<ColumnLayout>& original, const QVector<ColumnLayout>& current);
    // "Actualizar Vista Seleccionada".
    bool actualizarVistaSeleccionada(int selected, const QVector<ColumnLayout>& current);
    // "Eliminar Vista Seleccionada": refused for line 0.
    bool eliminarVistaSeleccionada(int selected);
    // The layout of a line, read again from the file.
    std::optional<LayoutLine> layout(int line);

private:
    QString path_;
    QStringList FOpciones;
};

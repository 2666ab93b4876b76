// A saved grid layout file ("GridView/<form><view>.vw") as the grid reads it: its lines,
// each line's columns, and a layout written back reads the same.
#include "GridLayouts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bool damaged = false;
    const QStringList lines =
        GridLayouts::layoutLines(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), damaged);
    for (const QString& line : lines) {
        const std::optional<LayoutLine> layout = GridLayouts::parseLine(line);
        if (!layout)
            __builtin_trap();  // a kept line must be a layout
        const std::optional<LayoutLine> again = GridLayouts::parseLine(GridLayouts::composeLine(layout->name, layout->columns));
        if (!again || again->name != layout->name || again->columns.size() != layout->columns.size())
            __builtin_trap();
        for (qsizetype i = 0; i < layout->columns.size(); ++i) {
            const ColumnLayout& a = layout->columns[i];
            const ColumnLayout& b = again->columns[i];
            if (a.index != b.index || a.name != b.name || a.groupIndex != b.groupIndex || a.visible != b.visible)
                __builtin_trap();
        }
    }
    return 0;
}

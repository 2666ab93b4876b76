/*
 * Holds the fixed table of nine spooler models and resolves the program command for each family.
 * Two helpers set only the fields that differ from SpoolerModel's defaults. spoolerModel searches
 * the table, while spoolerFamilyFor decides by id alone and so also answers for ids outside the
 * table. spoolerProgram prefers the configured command and falls back to the simulator beside the
 * executable.
 */
#include "SpoolerModel.h"

#include "Settings.h"

#include <QCoreApplication>
#include <array>

namespace {
constexpr int kNarrow = 30;
constexpr int kWide = 70;
constexpr int kFreeTextLimit = 6;

SpoolerModel zeltModel(int id, int textWidth, bool indented)
{
    // Zelt models keep the defaults: no header block, no column titles, no free text limit and
    // itemWidth 32.
    SpoolerModel m;
    m.idImpresora = id;
    m.textWidth = textWidth;
    m.indentedDescriptionLines = indented;
    return m;
}

SpoolerModel tarnelModel(int id, bool columnTitles, bool singleCopyRun)
{
    SpoolerModel m;
    m.idImpresora = id;
    m.family = SpoolerFamily::Tarnel;
    m.textWidth = kWide;
    m.headerBlock = true;
    m.columnTitles = columnTitles;
    m.freeTextLimit = kFreeTextLimit;
    m.singleCopyRun = singleCopyRun;
    return m;
}

const std::array<SpoolerModel, 9>& models()
{
    // Models 5, 8, 9 and 10 use wide text with indented description lines, and 6, 7 and 11 use
    // narrow text. Model 12 closes its header block with column titles, and 13 has singleCopyRun.
    static const std::array<SpoolerModel, 9> table{
        zeltModel(5, kWide, true),   zeltModel(6, kNarrow, false), zeltModel(7, kNarrow, false),
        zeltModel(8, kWide, true),   zeltModel(9, kWide, true),    zeltModel(10, kWide, true),
        zeltModel(11, kNarrow, false), tarnelModel(12, true, false), tarnelModel(13, false, true),
    };
    return table;
}

QString simulatorPath() { return QCoreApplication::applicationDirPath() + "/tarnelkav-spooler-sim"; }
}

std::optional<SpoolerModel> spoolerModel(int idImpresora)
{
    for (const SpoolerModel& m : models())
        if (m.idImpresora == idImpresora)
            return m;
    return std::nullopt;
}

SpoolerFamily spoolerFamilyFor(int idImpresora)
{
    return idImpresora == 12 || idImpresora == 13 ? SpoolerFamily::Tarnel : SpoolerFamily::Zelt;
}

SpoolerProgram spoolerProgram(SpoolerFamily family)
{
    const bool tarnel = family == SpoolerFamily::Tarnel;
    const QString configured = settings().text(tarnel ? "printer/spoolerTarnelCommand" : "printer/spoolerCommand").trimmed();
    // A setting that is blank after trimming falls back to the simulator, and a configured command
    // gets no arguments.
    if (!configured.isEmpty())
        return {configured, {}};
    // The simulator serves both families; the label only tells its journal which one ran.
    return {simulatorPath(), tarnel ? QStringList{"--family", "tarnel"} : QStringList{}};
}

// Saved grid layouts: the file, the three commands with their messages, applying a layout,
// and files that are damaged or names that would leave the folder.
#include "Globals.h"
#include "TcxGridOrsin.h"
#include "TfrmProducto.h"
#include "UiFixture.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

namespace {
// Path of the product window's layouts file: the form name and the grid view name joined under
// GridView in the system folder, the same pattern the name test later checks on GridLayouts.
QString layoutsFile() { return QDir(gRutaSistema).filePath("GridView/frmProductotvProductos.vw"); }

// A file that can't be opened reads as no lines. Empty lines are dropped, so a trailing newline is
// not counted as a layout.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void writeFile(const QString& path, const QByteArray& content)
{
    // The GridView folder is created here because the damaged-file cases write the file before any
    // grid has opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // In a void helper an ASSERT failure returns from this helper only, so the calling test then
    // opens the grid on whatever file is already there.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TcxGridOrsin* productGrid(UiFixture& ui)
{
    // A null window gives a null grid, which the tests check with ASSERT_NE before they use it.
    auto* w = static_cast<TfrmProducto*>(ui.open("TfrmProducto"));
    return w ? w->grid() : nullptr;
}
}

// Each layout is one line: the name, then "|"-separated items of index, name, group index and
// visible. For example, the original line begins "Vista Original|0,IDPRODUCTO,-1,True".
TEST(GridLayouts, OpeningWritesTheOriginalLayoutAndOffersIt)
{
    UiFixture ui;
    TcxGridOrsin* grid = productGrid(ui);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->radioEntries(), QStringList{"Vista Original"});
    EXPECT_EQ(grid->selectedLayout(), 0);
    const QStringList lines = fileLines(layoutsFile());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Vista Original|0,IDPRODUCTO,-1,True|1,CODIGO,-1,True|2,DESCRIPCION,-1,True"));
}

TEST(GridLayouts, AddApplyUpdateAndDelete)
{
    UiFixture ui;
    TcxGridOrsin* grid = productGrid(ui);
    QHeaderView* header = grid->view()->horizontalHeader();

    // An answer of spaces only counts as blank: one message is shown and the file keeps its single
    // line.
    ui.env.notes.inputAnswers = {QString("   ")};
    grid->agregarVistaActual();
    EXPECT_EQ(ui.env.notes.messages,
              QStringList{"Error..!!! No se puede ingresar con nombre de vista en Blanco... vista no guardada..!!!"});
    EXPECT_EQ(fileLines(layoutsFile()).size(), 1);

    header->moveSection(2, 0);   // DESCRIPCION first
    header->setSectionHidden(0, true);  // IDPRODUCTO hidden
    // The "|" typed in the name appears in the radio as a space ("Compacta x"), so a name cannot
    // add a field to its line.
    ui.env.notes.inputAnswers = {QString("Compacta|x")};
    grid->agregarVistaActual();
    EXPECT_EQ(grid->radioEntries(), QStringList({"Vista Original", "Compacta x"}));
    EXPECT_EQ(grid->selectedLayout(), 1);

    // Applying in both directions shows that each layout restores order and visibility alike:
    // layout 0 puts logical 0 back first and shows it, and layout 1 puts DESCRIPCION (logical 2)
    // first again.
    grid->applyLayout(0);
    EXPECT_FALSE(header->isSectionHidden(0));
    EXPECT_EQ(header->logicalIndex(0), 0);
    grid->applyLayout(1);
    EXPECT_TRUE(header->isSectionHidden(0));
    EXPECT_EQ(header->logicalIndex(0), 2);

    // Section 3 is IDAGRUPADOR. The update rewrites the selected layout's line, the second one in
    // the file, with that item now False.
    header->setSectionHidden(3, true);
    grid->actualizarVistaSeleccionada();
    EXPECT_TRUE(fileLines(layoutsFile())[1].contains("IDAGRUPADOR,-1,False"));

    ui.env.notes.messages.clear();
    // The original layout can't be deleted. Deleting layout 1 removes its radio entry and its
    // line, selects the original and applies it, which is why IDPRODUCTO shows again.
    grid->applyLayout(0);
    grid->eliminarVistaSeleccionada();
    EXPECT_EQ(ui.env.notes.messages, QStringList{"Error... !!! Vista Orignal no puede ser eliminada."});
    grid->applyLayout(1);
    grid->eliminarVistaSeleccionada();
    EXPECT_EQ(grid->radioEntries(), QStringList{"Vista Original"});
    EXPECT_EQ(grid->selectedLayout(), 0);
    EXPECT_EQ(fileLines(layoutsFile()).size(), 1);
    EXPECT_FALSE(header->isSectionHidden(0));
}

TEST(GridLayouts, DamagedFileIsReportedAndTheGridStillOpens)
{
    // Each case writes its own file and then opens the grid. It expects exactly one message
    // containing "dañado", however many lines are bad, and counts the layouts that survive.
    const struct {
        const char* name;
        QByteArray content;
        int layoutsKept;
    } cases[] = {
        {"binary", QByteArray("\xff\xfe\x00\x01garbage", 11), 1},
        {"bad items", "Vista Original|0,CODIGO,-1,True\nRota|x,CODIGO\nBuena|0,CODIGO,-1,False|1,NOEXISTE,-1,True\n", 2},
        {"no name", "|0,CODIGO,-1,True\n", 1},
    };
    for (const auto& c : cases) {
        UiFixture ui;
        writeFile(layoutsFile(), c.content);
        TcxGridOrsin* grid = productGrid(ui);
        ASSERT_NE(grid, nullptr) << c.name;
        EXPECT_EQ(grid->radioEntries().size(), c.layoutsKept) << c.name;
        ASSERT_EQ(ui.env.notes.messages.size(), 1) << c.name;
        EXPECT_TRUE(ui.env.notes.messages[0].contains("dañado")) << c.name;
        // "Buena" stores 0,CODIGO,-1,False, yet section 1 (CODIGO in the original line) is the one
        // hidden. Items are therefore matched to columns by name, not by stored index.
        if (c.layoutsKept == 2) {
            grid->applyLayout(1);  // the item naming no column is ignored
            EXPECT_TRUE(grid->view()->horizontalHeader()->isSectionHidden(1)) << c.name;
        }
    }
}

TEST(GridLayouts, NamesThatWouldLeaveTheFolderAreRefused)
{
    // The constructor throws AppError for a name with "..", a slash, no text, or a space. A good
    // name gives GridView/<form><view>.vw.
    QTemporaryDir dir;
    for (const QString& bad : {"../x", "a/b", "", "nombre con espacio"})
        EXPECT_THROW(GridLayouts(dir.path(), bad, "tv"), AppError) << bad.toStdString();
    GridLayouts ok(dir.path(), "frmX", "tv1");
    EXPECT_EQ(ok.filePath(), QDir(dir.path()).filePath("GridView/frmXtv1.vw"));
}

TEST(GridLayouts, ALineWrittenBackReadsTheSame)
{
    // The names carry %1-style markers and dashes, and the group indexes cover 2, -1 and 0, so the
    // round trip must keep every field exactly as written.
    const QVector<ColumnLayout> columns = {{0, "IN%1-", 2, true}, {3, "%2%3", -1, false}, {1, "DESCRIPCION", 0, true}};
    const std::optional<LayoutLine> read = GridLayouts::parseLine(GridLayouts::composeLine("Vista %1", columns));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Vista %1");
    ASSERT_EQ(read->columns.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(read->columns[i].index, columns[i].index);
        EXPECT_EQ(read->columns[i].name, columns[i].name);
        EXPECT_EQ(read->columns[i].groupIndex, columns[i].groupIndex);
        EXPECT_EQ(read->columns[i].visible, columns[i].visible);
    }
}

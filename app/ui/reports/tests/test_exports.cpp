// The spreadsheet and web-page exports against golden files, the printed pages as PDF
// text, and the safe writing of files in a shared folder.
#include "ExportFile.h"
#include "GroupedReportModel.h"
#include "HtmlExport.h"
#include "QtPrinters.h"
#include "ReportModelExport.h"
#include "ReportPrinter.h"
#include "SalesData.h"
#include "TestEnvironment.h"
#include "VentasPorFactura.h"
#include "XlsxCells.h"
#include "XlsxExport.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every case stores documents on this day or the next and queries exactly those two days.
const QDate kMarch5(2024, 3, 5);

QString readText(const QString& path)
{
    QFile f(path);
    // Returns empty text when the file cannot be opened, which then fails any golden comparison.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Compares with the golden file; TARNELKAV_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(const QString& actual, const QString& name)
{
    const QString path = QString(GOLDEN_DIR) + "/" + name;
    // With the variable set to 1, the actual output overwrites the golden file and nothing is
    // compared.
    if (qEnvironmentVariableIntValue("TARNELKAV_UPDATE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        return;
    }
    EXPECT_EQ(actual.toStdString(), readText(path).toStdString()) << "golden file " << path.toStdString();
}

// Two tabs of a small month: invoices, a credit note, texts that need escaping.
struct ExportCase : ::testing::Test {
    TestEnvironment env;
    SalesData data{env.dm()};
    VentasPorFactura report{env.db()};
    // grids are built from the models and are declared after them, so they are destroyed first.
    std::vector<std::unique_ptr<GroupedReportModel>> models;
    std::vector<std::unique_ptr<ReportModelExport>> grids;

    void SetUp() override
    {
        // Two invoices and one credit note (transaccion 2) over two days. Invoice 1 has seller 3
        // and a link, and the credit note refers back to invoice 1. The texts hold &, <, >, quotes
        // and accented letters, so escaping shows up in the golden files.
        data.seller(3, "MARÍA PEÑA");
        SalesData::Doc f1{kMarch5, 1, "VIRTUAL000001 00000001", "TORNILLOS & CÍA <S.A.>", "25.00", "1.75", "26.75"};
        f1.idVendedor = 3;
        f1.enlace = "QB-77";
        const qint64 a = data.document(f1);
        data.line(a, "A-100", "TORNILLO \"GRANDE\"", "2", "12.50");
        data.payment(a, 1, "26.75");
        const qint64 b = data.document({kMarch5.addDays(1), 1, "VIRTUAL000001 00000002", "CLIENTE", "6.67", "0.47",
                                        "7.14"});
        // 2 × 3.333 = 6.666 for this line, against a stored subtotal of 6.67.
        data.line(b, "B-2", "ARANDELA", "2", "3.333");
        data.payment(b, 2, "7.14");
        SalesData::Doc nc{kMarch5.addDays(1), 2, "VIRTUAL000001 00000001", "CLIENTE", "10.00", "0.70", "10.70"};
        nc.documentoRef = "VIRTUAL000001 00000001";
        const qint64 c = data.document(nc);
        data.line(c, "A-100", "TORNILLO \"GRANDE\"", "1", "10.00");
        data.payment(c, 1, "10.70");
        // The range March 5 to 6 holds every document above.
        report.obtenerDatos(kMarch5, kMarch5.addDays(1));
        // Only these two of the four tabs are exported in every case.
        for (SalesTab tab : {SalesTab::Detallado, SalesTab::DetalladoProducto})
            addGrid(tab);
    }
    void addGrid(SalesTab tab)
    {
        const ReportColumns columns = VentasPorFactura::columns(tab);
        models.push_back(std::make_unique<GroupedReportModel>(columns));
        models.back()->setTable(report.table(tab));
        // Each grid groups by column 0 and exports only the columns not marked hidden, under the
        // tab's caption.
        models.back()->setGroupColumns({0});
        QVector<int> shown;
        for (int c = 0; c < columns.size(); ++c)
            if (!columns[c].hidden)
                shown << c;
        grids.push_back(std::make_unique<ReportModelExport>(*models.back(), shown, VentasPorFactura::info(tab).caption));
    }
    QList<const GridExportSource*> sources() const
    {
        QList<const GridExportSource*> out;
        for (const auto& g : grids)
            out << g.get();
        return out;
    }
};

TEST_F(ExportCase, WebPageMatchesItsGoldenFile)
{
    const QString path = env.path("fconsVentasPorFactura.html");
    exportHtml(path, "Ventas por Factura", sources());
    expectGolden(readText(path), "ventas.html");
}

TEST_F(ExportCase, SpreadsheetCellsMatchTheirGoldenFile)
{
    const QString path = env.path("fconsVentasPorFactura.xlsx");
    // The golden file holds each cell's kind, value and format as read back, not the zip bytes.
    exportXlsx(path, sources());
    QString error;
    const QString cells = xlsxCellDump(path, &error);
    ASSERT_EQ(error, "");
    expectGolden(cells, "ventas-xlsx.txt");
}

TEST_F(ExportCase, PrintedPagesCarryHeaderTitleRowsSumsAndPageNumbers)
{
    // Enough rows for a second page.
    for (int i = 0; i < 60; ++i) {
        // Adds 60 invoices of 1.00 on March 5, named F-000 to F-059, for 62 invoices in all.
        const qint64 id = data.document({kMarch5, 1, QString("F-%1").arg(i, 3, 10, QChar('0')), "CLIENTE", "1", "0", "1"});
        data.payment(id, 1, "1");
    }
    // The query runs again and the model takes the new table, so the printed grid includes the
    // added invoices.
    report.obtenerDatos(kMarch5, kMarch5.addDays(1));
    models.front()->setTable(report.table(SalesTab::Detallado));
    // These four columns fit portrait paper, while the full grid of every shown column needs
    // landscape.
    const ReportModelExport grid(*models.front(), {1, 2, 6, 11}, "Detallado por Factura");

    EXPECT_EQ(reportPageLayout(&grid).orientation(), QPageLayout::Portrait);
    EXPECT_EQ(reportPageLayout(grids.front().get()).orientation(), QPageLayout::Landscape) << "all eleven columns";
    const QString pdf = env.path("preview.pdf");
    QPdfWriter writer(pdf);
    writer.setPageLayout(reportPageLayout(&grid));
    const PrintHeader header{"Reporte de Ventas por Factura", "TARNEL S.A.", "cajero", "caja-1", "LOCAL",
                             QDateTime(QDate(2024, 3, 7), QTime(14, 30))};
    // The count returned while printing and the count computed beforehand must agree on two pages.
    ASSERT_EQ(printReport(writer, grid, header), 2);
    ASSERT_EQ(reportPageCount(writer, grid), 2);

    QProcess toText;
    toText.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(toText.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    const QString text = QString::fromUtf8(toText.readAllStandardOutput());
    // pdftotext separates pages with form feeds.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        // The company, user, machine, print time and server lines must repeat on each page.
        for (const QString& expected : {QString("Empresa : TARNEL S.A."), QString("Fecha : 2024/03/07"),
                                        QString("Hora : 14:30"), QString("Usuario : cajero"),
                                        QString("Computadora : caja-1"), QString("Documento"),
                                        QString("SERVER: \"LOCAL\"; USER: \"cajero\""), QString("Tarnel"),
                                        QString("Page %1 of 2").arg(p + 1)})
            EXPECT_TRUE(pages[p].contains(expected)) << expected.toStdString() << "\n" << pages[p].toStdString();
    }
    // The report title is printed on the first page only.
    EXPECT_TRUE(pages[0].contains("Reporte de Ventas por Factura"));
    EXPECT_FALSE(pages[1].contains("Reporte de Ventas por Factura"));
    // The 62 invoices fill page one; the credit-note group starts on page two.
    EXPECT_TRUE(pages[0].contains("Transaccion : Factura (62)"));
    EXPECT_TRUE(pages[1].contains("Transaccion : Nota de Credito (1)"));
    // The credit note prints as a negative amount.
    EXPECT_TRUE(pages[1].contains("-10.70"));
    EXPECT_TRUE(pages[1].contains("83.19"));  // 26.75 + 7.14 + 60 - 10.70
}

// All eleven shown columns on landscape paper, where each long text must still appear whole.
TEST_F(ExportCase, AGridWiderThanThePaperShrinksItsTextWithItsColumnsInsteadOfCuttingIt)
{
    const QString pdf = env.path("wide.pdf");
    QPdfWriter writer(pdf);
    writer.setPageLayout(reportPageLayout(grids.front().get()));
    const PrintHeader header{"Reporte de Ventas por Factura", "TARNEL S.A.", "cajero", "caja-1", "LOCAL",
                             QDateTime(QDate(2024, 3, 7), QTime(14, 30))};
    ASSERT_EQ(printReport(writer, *grids.front(), header), 1);
    QProcess toText;
    toText.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(toText.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    const QString text = QString::fromUtf8(toText.readAllStandardOutput());
    for (const QString& whole : {QString("VIRTUAL000001 00000002"), QString::fromUtf8("TORNILLOS & CÍA <S.A.>"),
                                 QString::fromUtf8("MARÍA PEÑA"), QString("Observaciones"), QString("26.75")})
        EXPECT_TRUE(text.contains(whole)) << whole.toStdString() << "\n" << text.toStdString();
}

TEST_F(ExportCase, PrintedAmountsOfTenMillionAndMoreKeepEveryDigit)
{
    // One document just under ten million, so the footer sum goes past ten million.
    const qint64 big = data.document({kMarch5, 1, "F-9", "CLIENTE GRANDE", "9999999.99", "0", "9999999.99"});
    data.payment(big, 1, "9999999.99");
    const qint64 more = data.document({kMarch5, 1, "F-10", "CLIENTE GRANDE", "120086.86", "0", "120086.86"});
    data.payment(more, 1, "120086.86");
    report.obtenerDatos(kMarch5, kMarch5.addDays(1));
    models.front()->setTable(report.table(SalesTab::Detallado));
    const PrintHeader header{"Reporte de Ventas por Factura", "TARNEL S.A.", "cajero", "caja-1", "LOCAL",
                             QDateTime(QDate(2024, 3, 7), QTime(14, 30))};
    // Columns as narrow as on screen, and every column shrunk onto the paper.
    ReportModelExport narrow(*models.front(), {2, 6, 9, 10, 11}, "Detallado por Factura");
    narrow.setWidths({150, 200, 70, 70, 70});
    // Both the narrow five-column grid and the full grid must print both amounts with every digit
    // and separator.
    for (const GridExportSource* grid : {static_cast<const GridExportSource*>(&narrow),
                                         static_cast<const GridExportSource*>(grids.front().get())}) {
        SCOPED_TRACE(grid->columns().size());
        // Each pass overwrites the same file.
        const QString pdf = env.path("big.pdf");
        QPdfWriter writer(pdf);
        writer.setPageLayout(reportPageLayout(grid));
        ASSERT_EQ(printReport(writer, *grid, header), 1);
        QProcess toText;
        toText.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(toText.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
        const QString text = QString::fromUtf8(toText.readAllStandardOutput());
        // 26.75 + 7.14 - 10.70 + 9,999,999.99 + 120,086.86
        for (const QString& whole : {QString("10,120,110.04"), QString("9,999,999.99")})
            EXPECT_TRUE(text.contains(whole)) << whole.toStdString() << "\n" << text.toStdString();
    }
}

// A symlink left under the target name must be replaced by the written file, and the file it
// pointed to must stay unchanged.
TEST(ExportFile, ALinkLeftUnderTheTargetNameIsReplacedNotFollowed)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    const QString target = dir.filePath("report.html");
    // Makes report.html a link to victim.txt before the export writes to that name.
    ASSERT_TRUE(QFile::link(victim, target));
    writeExportFile(target, [](const QString& privatePath) {
        QFile f(privatePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("report");
    });
    EXPECT_EQ(readText(victim), "keep me");
    EXPECT_EQ(readText(target), "report");
    // The target must end up a regular file rather than the old link.
    EXPECT_FALSE(QFileInfo(target).isSymLink());
}

TEST(SheetNames, FitTheSpreadsheetRules)
{
    // The 35-character title is cut to its first 31 characters.
    EXPECT_EQ(sheetName("Detallado Por Producto SIN IMPUESTO", {}), "Detallado Por Producto SIN IMPU");
    // Each forbidden character becomes a space, so "[x]" leaves two spaces before x and the
    // trailing space is trimmed.
    EXPECT_EQ(sheetName("A/B [x]", {}), "A B  x");
    // The taken name differs only in case and still counts as taken.
    EXPECT_EQ(sheetName("Ventas", {"ventas"}), "Ventas (2)");
    // An empty title falls back to Hoja.
    EXPECT_EQ(sheetName("", {}), "Hoja");
}
}  // namespace

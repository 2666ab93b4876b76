// The readers of the three file kinds, without a database: what each file becomes,
// and the message each bad file gives.
#include "DelimitedDocument.h"
#include "DocumentText.h"
#include "Errors.h"
#include "SourceText.h"
#include "SpreadsheetDocument.h"
#include "Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Unwraps the parse result without checking it, so every literal passed here must be text
// Money::parse accepts.
Money money(const char* text) { return Money::parse(text).value(); }

// Searches the header pairs in order and returns the first match. A column the reader never set
// gives an invalid QVariant, which is how the pipe test tells an absent TELEFONO from the empty
// one a comma file sets.
QVariant headerValue(const ImportedDocument& doc, const QString& column)
{
    for (const auto& [c, v] : doc.header)
        if (c == column)
            return v;
    return {};
}

// Only AppError is caught, so any other exception still ends the test. A read that unexpectedly
// succeeds returns "no error", which then shows up as a plain mismatch against the expected
// message.
QString failure(const std::function<void()>& read)
{
    try {
        read();
    } catch (const AppError& e) {
        return e.message();
    }
    return "no error";
}

// Formats each payment that ImportedDocument::payments derives from the given total as "id:amount"
// with two decimals. For example, cash of 100 against a total of 130 shows as "1:100.00".
QStringList payments(const ImportedDocument& doc, const char* total)
{
    QStringList rows;
    for (const ImportedPayment& p : doc.payments(money(total)))
        rows << QString("%1:%2").arg(p.idFormaPago).arg(p.valor.toString(2));
    return rows;
}

// Holds two 17-field lines around a CRLF blank line. The first line supplies the header: empty
// IDT, a quote and a comma inside the name and address, a thousands comma in the price, and 25 in
// field 15. The second line has padded code and description and empty trailing fields.
const QByteArray kPipe = "1||JUAN O'NEIL|CALLE 1, CASA 4|ANA| REF-9 |ENTREGA|A-1|TORNILLO|2|1,250.50|0|7|0|0|25|0\r\n"
                         "\r\n"
                         "1|X|Y|Z|W|V|U| B-2 | TUERCA |1.5|2.25|10|||||\n";
}

TEST(FileReaders, PipeFile)
{
    // Reads the pipe layout. Field 12 is a tax rate here, not a tax code, which is why idArancel
    // stays unset below.
    const ImportedDocument doc = readDelimitedDocument(kPipe, "F1.txt", DelimitedFormat::Pipe, 2);
    EXPECT_EQ(headerValue(doc, "TRANSACCION"), 1);
    // An empty IDT field becomes "C/F".
    EXPECT_EQ(headerValue(doc, "IDT"), "C/F");
    // The apostrophe is dropped from the name, and the comma is dropped from the address on the
    // next line.
    EXPECT_EQ(headerValue(doc, "NOMBRECLIENTE"), "JUAN ONEIL");
    EXPECT_EQ(headerValue(doc, "DIRECCION"), "CALLE 1 CASA 4");
    EXPECT_EQ(headerValue(doc, "DOCUMENTOREF"), "REF-9");
    EXPECT_EQ(headerValue(doc, "OBSERVACIONES"), "ENTREGA");
    EXPECT_FALSE(headerValue(doc, "TELEFONO").isValid());
    ASSERT_TRUE(doc.seller);
    EXPECT_EQ(doc.seller->name, "ANA");
    // In pipe files an empty seller name means no seller. The spreadsheet reader marks the
    // opposite.
    EXPECT_TRUE(doc.seller->emptyMeansNone);
    ASSERT_EQ(doc.lines.size(), 2) << "the blank line is passed over";
    EXPECT_EQ(doc.lines[0].precio, money("1250.50")) << "commas are removed before reading";
    EXPECT_EQ(doc.lines[0].taxRate, money("7"));
    EXPECT_FALSE(doc.lines[0].idArancel);
    EXPECT_EQ(doc.lines[1].codigo, "B-2");
    EXPECT_EQ(doc.lines[1].descripcion, "TUERCA");
    EXPECT_EQ(doc.lines[1].cantidad, money("1.5"));
    EXPECT_EQ(doc.lines[1].descuento, money("10"));
    EXPECT_EQ(doc.lines[1].taxRate, Money()) << "an empty tax rate counts as 0";
    EXPECT_EQ(payments(doc, "77.79"), QStringList{"7:77.79"}) << "cheque only: one cheque payment of the total";
}

TEST(FileReaders, CommaFile)
{
    const QByteArray csv = "1,8-1,ANA O'HARA,CALLE,,REF,OBS,A-1,TORNILLO,3,40.00,0,2,100,50,0,0\n"
                           "1,,,,,,,B-2,TUERCA,1,10.00,0,1,,,,\n";
    const ImportedDocument doc = readDelimitedDocument(csv, "venta.csv", DelimitedFormat::Comma, 2);
    EXPECT_EQ(headerValue(doc, "IDT"), "8-1");
    EXPECT_EQ(headerValue(doc, "NOMBRECLIENTE"), "ANA OHARA");
    // Unlike the pipe layout, the comma layout sets TELEFONO, and here it is empty.
    EXPECT_EQ(headerValue(doc, "TELEFONO"), "");
    EXPECT_EQ(doc.seller->name, "");
    ASSERT_EQ(doc.lines.size(), 2);
    EXPECT_EQ(doc.lines[0].cantidad, money("3"));
    EXPECT_EQ(doc.lines[0].idArancel, 2) << "the tax field is the code itself";
    EXPECT_EQ(doc.lines[1].idArancel, 1);
    // Against a total of 130, cash takes 100 and payment 2 gets 30.00, the part left of the total,
    // not the 50 the file states.
    EXPECT_EQ(payments(doc, "130"), (QStringList{"1:100.00", "2:30.00"}));
}

TEST(FileReaders, AccentsFromEitherEncoding)
{
    const QString name = QString::fromUtf8("José Muñoz Ñandú");
    // Valid UTF-8 passes through unchanged.
    EXPECT_EQ(decodeSourceText(name.toUtf8()), name);
    EXPECT_EQ(decodeSourceText("\xEF\xBB\xBF" + name.toUtf8()), name) << "a byte-order mark is dropped";
    EXPECT_EQ(decodeSourceText("Jos\xE9 Mu\xF1oz \xD1\x61nd\xFA"), name) << "Windows-1252";
    // Byte 0x80 is the euro sign in Windows-1252, so this line can only decode as Windows-1252.
    EXPECT_EQ(decodeSourceText("caf\xE9 \x80"), QString::fromUtf8("café €"));
}

TEST(FileReaders, BadTextFilesNameTheFileAndLine)
{
    const QByteArray good = "1|C|N|D|V|R|O|A|TORNILLO|1|1.00|0|7|0|0|0|0\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        DelimitedFormat format;
        const char* message;
    };
    // Line numbers count physical lines, blank ones included, and field numbers start at 0 (9 is
    // cantidad, 10 is precio). The first line needs 17 fields, but a later line needs only 13. An
    // empty price is refused, though an empty tax rate counts as 0. Comma files also demand whole
    // quantities, an integer tax code and a cash number on the first line.
    const Case cases[] = {
        {"missing field", "1|C|N|D|V|R|O|A|TORNILLO|1|1.00|0|7|0|0|0\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 1: faltan campos (tiene 16, se esperan 17)."},
        {"short second line", good + "1|C|N|D|V|R|O|A|TORNILLO|1|1.00\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 2: faltan campos (tiene 11, se esperan 13)."},
        {"quantity", good + "\n1|C|N|D|V|R|O|A|TORNILLO|dos|1.00|0|7\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 3: el campo 9 (cantidad) 'dos' no es un numero valido."},
        {"price", "1|C|N|D|V|R|O|A|TORNILLO|1|$1|0|7|0|0|0|0\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 1: el campo 10 (precio) '$1' no es un numero valido."},
        {"empty price", "1|C|N|D|V|R|O|A|TORNILLO|1||0|7|0|0|0|0\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 1: el campo 10 (precio) '' no es un numero valido."},
        {"kind", "4|C|N|D|V|R|O|A|TORNILLO|1|1|0|7|0|0|0|0\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 1: el tipo de transaccion 4 no es 1 (factura), 2 (nota de credito) ni 3 (nota de "
         "debito)."},
        {"empty file", "", DelimitedFormat::Pipe, "El archivo F.txt esta vacio."},
        {"blank lines only", " \r\n\n", DelimitedFormat::Pipe, "El archivo F.txt esta vacio."},
        {"binary garbage", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0|||", 13), DelimitedFormat::Pipe,
         "El archivo F.txt no es un archivo de texto."},
        {"line of 100,000 characters", "1|" + QByteArray(100000, 'x') + "\n", DelimitedFormat::Pipe,
         "Archivo F.txt, linea 1: la linea tiene 100002 caracteres; el maximo es 4000."},
        {"comma quantity with decimals", "1,C,N,D,V,R,O,A,TORNILLO,2.5,1.00,0,2,0,0,0,0\n", DelimitedFormat::Comma,
         "Archivo F.txt, linea 1: el campo 9 (cantidad) '2.5' no es un numero entero."},
        {"comma tax code", "1,C,N,D,V,R,O,A,TORNILLO,2,1.00,0,IVA,0,0,0,0\n", DelimitedFormat::Comma,
         "Archivo F.txt, linea 1: el campo 12 (codigo de impuesto) 'IVA' no es un numero entero."},
        {"comma empty cash", "1,C,N,D,V,R,O,A,TORNILLO,2,1.00,0,2,,0,0,0\n", DelimitedFormat::Comma,
         "Archivo F.txt, linea 1: el campo 13 (efectivo) '' no es un numero valido."},
    };
    // Every case is read as "F.txt" with the same last argument, and `what` labels any mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(failure([&] { readDelimitedDocument(c.bytes, "F.txt", c.format, 2); }), c.message) << c.what;
}

TEST(FileReaders, DocumentFilesAreReadWithinALimit)
{
    QTemporaryDir dir;
    QFile big(dir.filePath("grande.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Resizing sets the size to 20 MiB without writing any content, which is ten times the 2 MiB
    // limit in the expected message.
    big.resize(20 * 1024 * 1024);
    big.close();
    EXPECT_EQ(failure([&] { readDocumentFile(big.fileName()); }),
              "El archivo grande.txt tiene 20971520 bytes; un documento no puede pasar de 2097152 bytes.");
    // Only the prefix is pinned; the text after the colon is not checked.
    EXPECT_TRUE(failure([&] { readDocumentFile(dir.filePath("no-esta.txt")); })
                    .startsWith("No se puede leer el archivo no-esta.txt: "));
}

namespace {
// A sheet as the reader gives it: the column-name row, then the document's rows.
QVector<QStringList> sheet(const QVector<QStringList>& rows)
{
    // Builds an 18-column title row. Each given row is then padded with empty cells to 18, so `{}`
    // becomes a fully blank row.
    QVector<QStringList> all{QStringList(18, "titulo")};
    // Takes the row by value, so the padding never touches the caller's rows.
    for (QStringList row : rows) {
        while (row.size() < 18)
            row << "";
        all << row;
    }
    return all;
}
}

TEST(FileReaders, SpreadsheetRows)
{
    // Row 2 has a description and a price but no quantity. Row 3 is blank. The last argument, 2,
    // sets the decimals, so the price 1.2549 becomes 1.25 and the discount 12.345 becomes 12.35,
    // while the quantity 2.75 is cut to 2.
    const ImportedDocument doc = spreadsheetDocument(
        sheet({{"1", "8-1", "", "CALLE", "", "", "", "A-1", "TORNILLO", "2.75", "1.2549", "12.345", "7"},
               {"", "", "", "", "", "", "", "X", "GARANTIA", "", "9"},
               {},
               {"", "", "", "", "", "", "", "B-2", "TUERCA", "3", "1.5", "", "", "0", "0", "0", "0"}}),
        "F1", 2);
    // An empty name cell becomes "CONSUMIDOR FINAL".
    EXPECT_EQ(headerValue(doc, "NOMBRECLIENTE"), "CONSUMIDOR FINAL");
    EXPECT_EQ(headerValue(doc, "ENLACE"), "");
    EXPECT_FALSE(doc.seller->emptyMeansNone) << "an empty seller is looked up like any name";
    ASSERT_EQ(doc.lines.size(), 3) << "the empty row is passed over";
    EXPECT_EQ(doc.lines[0].cantidad, money("2")) << "2.75 gives 2";
    EXPECT_EQ(doc.lines[0].precio, money("1.25"));
    EXPECT_EQ(doc.lines[0].descuento, money("12.35"));
    EXPECT_EQ(doc.lines[1].descripcion, "GARANTIA") << "no quantity: a text-only line";
    // The code "X" in the row is dropped because the line has no quantity.
    EXPECT_EQ(doc.lines[1].codigo, "");
    EXPECT_EQ(doc.lines[1].idArancel, 0);
    EXPECT_EQ(doc.lines[2].descuento, Money());
    EXPECT_EQ(payments(doc, "50"), QStringList{"1:50.00"}) << "all four zero: cash";

    // With 3 decimals the price 1.2345 becomes 1.235. The 9 in column 16 makes the whole total a
    // payment with id 10.
    const ImportedDocument tres =
        spreadsheetDocument(sheet({{"2", "", "N", "", "", "", "", "A", "D", "1", "1.2345", "0", "0", "", "", "", "9"}}),
                            "F2", 3);
    EXPECT_EQ(tres.lines[0].precio, money("1.235"));

    // Rounding straight from the text keeps 10.004999 at 10.00 and 12.344999 at 12.34. Rounding to
    // 3 decimals first would give 10.005 and 12.345, then 10.01 and 12.35.
    const ImportedDocument once = spreadsheetDocument(
        sheet({{"1", "", "N", "", "", "", "", "A", "D", "1", "10.004999", "12.344999", "0"}}), "F3", 2);
    EXPECT_EQ(once.lines[0].precio, money("10.00")) << "rounded once, from the cell's own digits";
    EXPECT_EQ(once.lines[0].descuento, money("12.34"));
    EXPECT_EQ(payments(tres, "5"), QStringList{"10:5.00"});
}

TEST(FileReaders, BadSpreadsheetRows)
{
    // A valid 18-column data row that the cases copy and spoil one cell at a time.
    const QStringList row = {"1", "", "N", "", "", "", "", "A", "D", "1", "2", "0", "0", "0", "0", "0", "0", ""};
    struct Case {
        const char* what;
        QVector<QStringList> rows;
        const char* message;
    };
    QStringList badQuantity = row;
    badQuantity[9] = "uno";
    QStringList badKind = row;
    badKind[0] = "F";
    // Row numbers count the title row, so the first data row is fila 2, and columns are named by
    // letter (A is index 0, J is index 9). The missing-columns error is reported on the data row
    // even though the title row is short too.
    const Case cases[] = {
        {"no rows", {QStringList(18, "t")}, "la hoja F1 no tiene filas de documento debajo de la fila de titulos."},
        {"few columns", {QStringList(17, "t"), row.mid(0, 17)}, "Hoja F1, fila 2: faltan columnas (tiene 17, se esperan 18)."},
        {"quantity", {QStringList(18, "t"), row, badQuantity},
         "Hoja F1, fila 3: la columna J (cantidad) 'uno' no es un numero valido."},
        {"kind", {QStringList(18, "t"), badKind}, "Hoja F1, fila 2: la columna A (tipo de transaccion) 'F' no es un "
                                                  "numero valido."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure([&] { spreadsheetDocument(c.rows, "F1", 2); }), c.message) << c.what;
}

TEST(FileReaders, WorkbookMadeByASpreadsheetProgram)
{
    // FIXTURES is a path supplied at build time.
    const QString fixture = QStringLiteral(FIXTURES) + "/F0001.xls";
    EXPECT_EQ(sheetNameFor("F0001.xls"), "F0001");
    // Everything from the first dot onward is dropped.
    EXPECT_EQ(sheetNameFor("F0001.copia.xls"), "F0001");
    // The lowercase "f0001" still finds the sheet "F0001", so sheet names are matched without
    // regard to case.
    const QVector<QStringList> rows = readSheet(fixture, "f0001");
    // Four rows: the title row plus three data rows.
    ASSERT_EQ(rows.size(), 4);
    ASSERT_EQ(rows[1].size(), 18);
    // The doubled apostrophe in the cell is returned as is.
    EXPECT_EQ(rows[1][2], QString::fromUtf8("José O''Brien Muñoz"));
    EXPECT_EQ(rows[1][9], "2.75");
    EXPECT_EQ(rows[3][10], "1.255") << "the binary double shown as the sheet shows it";
    EXPECT_EQ(rows[3][15], "25");

    // A missing sheet is reported together with the names of the sheets the workbook does have.
    EXPECT_EQ(failure([&] { readSheet(fixture, "F0002"); }), "el libro F0001.xls no tiene la hoja F0002 (tiene: F0001).");
    QTemporaryDir dir;
    QFile source(fixture);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile damaged(dir.filePath("roto.xls"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Only the first 700 bytes are copied, giving a workbook cut short.
    damaged.write(source.read(700));
    damaged.close();
    EXPECT_TRUE(failure([&] { readSheet(damaged.fileName(), "roto"); })
                    .startsWith("no se pudo leer el libro roto.xls: no es un libro de Excel 97 o esta danado"));
}

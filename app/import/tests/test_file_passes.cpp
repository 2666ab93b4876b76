// The polled passes of the drop folder, end to end: the real print dispatch, the HKA
// driver and the virtual HKA printer, with the fixed waits at zero.
#include "CaptureClaims.h"
#include "ConversionRules.h"
#include "DropFolder.h"
#include "Database.h"
#include "HkaLibrary.h"
#include "HandOff.h"
#include "ImportDesk.h"
#include "InstalledService.h"
#include "InterfazFiscal.h"
#include "Settings.h"

#include <QDir>
#include <QScopeGuard>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// A fixed modification time for drop(). The tests give files times a minute or a second apart, so
// the order of arrival is set by these times and not by the file names.
const QDateTime kMorning(QDate(2024, 3, 5), QTime(8, 0));

// Reads the document number stored for one customer's movement. The result is taken as a single
// value, so each test gives every dropped document its own customer name.
QString documentOf(ImportDesk& d, const QString& nombre)
{
    return d.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE NOMBRECLIENTE = ?", {nombre}).toString();
}

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives empty bytes, so the comparison with the expected
    // non-empty contents fails instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// At the pause after the first print, the back office writes its next document under
// another name and renames it onto the name of the file being printed.
struct RenamedOntoDuringPrint : InstantWaitService {
    // path is the file the pass is printing, and next is the whole content the producer puts in
    // its place.
    RenamedOntoDuringPrint(QString path, QByteArray next) : path(std::move(path)), next(std::move(next)) {}
    // Each wait still passes through the instant wait first. Only a wait of 4000 ms or more
    // triggers the replacement, and replaced keeps it to a single replacement, so the shorter
    // waits of the same print never touch the file.
    void wait(int ms) override
    {
        InstantWaitService::wait(ms);
        if (ms < 4000 || replaced)
            return;
        // The new content goes under a side name first, so the rename brings in a complete file.
        // If the open or the write comes up short, it returns with replaced still false, and the
        // test's ASSERT on replaced then fails.
        QFile tmp(path + ".tmp");
        if (!tmp.open(QIODevice::WriteOnly) || tmp.write(next) != next.size())
            return;
        tmp.close();
        // std::rename is used because QFile::rename refuses to overwrite an existing target. This
        // call replaces path by the side file in one step. encodeName gives the file names in the
        // local 8-bit encoding that the C call expects.
        replaced = std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    }
    QString path;
    QByteArray next;
    // Set only after a successful rename, so the test can check that the scenario really took
    // place before it checks what the pass did.
    bool replaced = false;
};
}

TEST(FilePasses, TwoPipeFilesPrintInOneRunInTheOrderTheyArrived)
{
    ImportDesk d(1);
    ASSERT_EQ(d.engine->pass()->state(), PolledPass::State::Waiting);
    // zz-primero sorts after aa-segundo by name but is dropped a minute earlier. The expected
    // order of numbers 1 then 2 shows that arrival time decides.
    d.drop("zz-primero.txt", pipeLine("CLIENTE UNO") + pipeLine("CLIENTE UNO", "TUERCA", "1", "3.00"), kMorning);
    d.drop("aa-segundo.txt", pipeLine("CLIENTE DOS", "ARANDELA", "4", "1.25", "0|0|25|0"), kMorning.addSecs(60));

    // The predicate needs both prints and also an Idle end, so the checks below run after a tick
    // has found the folder with nothing left in it.
    ASSERT_TRUE(d.runUntil([&] { return d.ends.contains(PassEnd::Idle) && d.printed.size() == 2; }));
    EXPECT_EQ(d.printed, (QStringList{"zz-primero.txt -> VIRTUAL000001 00000001",
                                      "aa-segundo.txt -> VIRTUAL000001 00000002"}));
    EXPECT_TRUE(d.env.notes.messages.isEmpty()) << d.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(QDir(d.folder()).entryList(QDir::Files).isEmpty()) << "printed files are deleted";
    EXPECT_EQ(documentOf(d, "CLIENTE UNO"), "VIRTUAL000001 00000001");
    EXPECT_EQ(documentOf(d, "CLIENTE DOS"), "VIRTUAL000001 00000002");
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 3);
    EXPECT_EQ(d.env.dm().FastQuery("SELECT CAST(TOTAL AS VARCHAR(20)) FROM MOVIMIENTO WHERE NOMBRECLIENTE = "
                                   "'CLIENTE UNO'").toString(), "29.96");
    // Counts the payment rows of CLIENTE DOS that have form 7 and a value equal to the whole
    // total. A split payment or a missing one makes the count differ from 1.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTOPAGO p JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = p.IDMOVIMIENTO "
                      "WHERE m.NOMBRECLIENTE = 'CLIENTE DOS' AND p.IDFORMAPAGO = 7 AND p.VALOR = m.TOTAL"), 1);
    EXPECT_TRUE(d.journal().contains("ARANDELA"));
    EXPECT_EQ(d.engine->pass()->state(), PolledPass::State::Waiting) << "the timer goes on ticking";
}

// The window and the print service of one machine watch the same folder: a file is taken
// by one of them only, while it has the folder's turn and until the file's document is
// settled by the program printing it.
TEST(FilePasses, AFileAnotherProgramIsTakingOrPrintingIsLeftToIt)
{
    ImportDesk d(1);
    const QString f1 = d.drop("F1.txt", pipeLine("CLIENTE UNO"), kMorning);
    {
        // While this turn is held in the inner block, another program has the folder. The three
        // ticks must take nothing, and leaving the block gives the turn back.
        const DropFolderTurn otherProgram(d.folder());
        ASSERT_TRUE(otherProgram.taken());
        for (int tick = 0; tick < 3; ++tick)
            d.tick();
        EXPECT_TRUE(d.printed.isEmpty()) << "the folder's turn is the other program's";
    }

    // The other program printed F1.txt and has not settled it yet: it holds the document.
    d.env.dm().ExecuteSQL("INSERT INTO DIARIOIMPRESION (IDDIARIO, IDMOVIMIENTO, TRANSACCION, TIPOINTERFAZ, ARCHIVO, "
                          "SELLOARCHIVO, IDIMPRESORA, SERIAL, ESTADO, PUESTO, CREADO, CAMBIADO) VALUES (900, 900, 1, 1, "
                          "?, ?, 1, 'VIRTUAL000001', 'GUARDADO', ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)",
                          {f1, fileStamp(f1), settings().desk()});
    // A second connection under its own name plays the other program. The capture it claims, 900,
    // is the IDMOVIMIENTO of the journal row written above for this file and its stamp.
    Database other("other-program");
    other.open(d.env.databasePath(), settings().databasePassword());
    claimCapture(other, 900);
    for (int tick = 0; tick < 3; ++tick)
        d.tick();
    EXPECT_TRUE(d.printed.isEmpty()) << "its document is the other program's to settle";

    // The file stays while its document is claimed and not yet settled.
    EXPECT_TRUE(QFile::exists(f1));

    // The other program ends before it settled F1.txt: the journal, which says it printed,
    // finishes it here, and it is not printed again.
    other.close();
    for (int tick = 0; tick < 3; ++tick)
        d.tick();
    EXPECT_TRUE(d.printed.isEmpty()) << d.env.notes.messages.join("|").toStdString() << d.printed.join("|").toStdString();
    EXPECT_FALSE(QFile::exists(f1)) << d.env.notes.messages.join("|").toStdString();
}

TEST(FilePasses, AFileIsTakenOnlyOnceItHasStoppedChanging)
{
    ImportDesk d(1);
    const QString path = d.drop("F1.txt", pipeLine("CLIENTE"));
    // The first tick only notes the file. The append below changes it, so the second tick sees a
    // change and waits, and the third sees it unchanged and prints it.
    EXPECT_EQ(d.tick(), PassEnd::Progress) << "first seen";
    QFile more(path);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write(pipeLine("CLIENTE", "TUERCA"));
    more.close();
    EXPECT_EQ(d.tick(), PassEnd::Progress) << "still growing";
    EXPECT_TRUE(d.printed.isEmpty());
    EXPECT_EQ(d.tick(), PassEnd::Progress);
    EXPECT_EQ(d.printed.size(), 1);
    // Two detail lines show the print used the appended content and not the single line the first
    // tick saw.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 2) << "the whole file, not the half first seen";
    EXPECT_EQ(d.tick(), PassEnd::Idle);
}

TEST(FilePasses, NamesWithBlanksAndAccentsAndWindowsText)
{
    ImportDesk d(1);
    QByteArray windowsText = pipeLine("JOSE");
    // The single bytes E9 and F1 replace the name in a non-UTF-8 encoding. The documentOf check
    // below expects them read back as José Muñoz.
    windowsText.replace("JOSE", "Jos\xE9 Mu\xF1oz");
    // Blanks and accents in the file name itself. Its time is a second earlier than utf8.txt, so
    // it takes number 1.
    d.drop(QString::fromUtf8("Factura Ñandú 7.txt"), windowsText, kMorning);
    d.drop("utf8.txt", pipeLine(QString::fromUtf8("Ramón Ibáñez")), kMorning.addSecs(1));
    ASSERT_TRUE(d.runUntil([&] { return d.printed.size() == 2; })) << d.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(d.printed.first(), QString::fromUtf8("Factura Ñandú 7.txt -> VIRTUAL000001 00000001"));
    EXPECT_EQ(documentOf(d, QString::fromUtf8("José Muñoz")), "VIRTUAL000001 00000001");
    EXPECT_EQ(documentOf(d, QString::fromUtf8("Ramón Ibáñez")), "VIRTUAL000001 00000002");
}

TEST(FilePasses, SpreadsheetArchivedIntoProcesadosWhenNoBorrarIsThere)
{
    ImportDesk d(5);
    // With NoBorrar.txt present, a printed spreadsheet is moved into Procesados instead of
    // deleted, and NoBorrar.txt itself stays in the folder.
    d.drop("NoBorrar.txt", "");
    QDir(d.folder()).mkpath("Procesados");
    d.drop("Procesados/F0001.xls", "an older document of the same name");
    d.dropFixture("F0001.xls");
    ASSERT_TRUE(d.runUntil([&] { return d.printed.size() == 1; })) << d.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(d.env.notes.messages.isEmpty()) << d.env.notes.messages.join("|").toStdString();
    EXPECT_FALSE(d.exists("F0001.xls"));
    EXPECT_TRUE(d.exists("Procesados/F0001 (2).xls")) << "the older archived file is kept";
    // The older text dropped above is 34 bytes long, so Procesados/F0001.xls is still the older
    // file, and the new archive went under the name F0001 (2).xls.
    EXPECT_EQ(QFile(d.folder() + "/Procesados/F0001.xls").size(), 34);
    EXPECT_TRUE(d.exists("NoBorrar.txt"));

    // The model's header dataset still holds the document just printed, so its fields are read
    // straight from it.
    Dataset& h = d.model->tbMovimiento;
    EXPECT_EQ(h.text("NOMBRECLIENTE"), QString::fromUtf8("José OBrien Muñoz"));
    EXPECT_EQ(h.text("ENLACE"), "XL-0001");
    EXPECT_EQ(h.text("OBSERVACIONES"), "Entrega inmediata");
    EXPECT_EQ(d.env.dm().FastQuery("SELECT v.NOMBRE FROM VENDEDOR v JOIN MOVIMIENTO m ON m.IDVENDEDOR = v.IDVENDEDOR")
                  .toString(),
              QString::fromUtf8("Ana Pérez"));
    EXPECT_EQ(h.money("TOTAL").toString(2), "30.15");
    QStringList lines;
    QSqlQuery q = d.env.db().exec("SELECT CODIGO, DESCRIPCION, CAST(CANTIDAD AS VARCHAR(20)), CAST(PRECIO AS "
                                  "VARCHAR(20)), IDARANCEL FROM MOVIMIENTODETALLE ORDER BY IDMOVIMIENTODETALLE");
    while (q.next())
        lines << QString("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                               q.value(3).toString(), q.value(4).toString());
    // The casts show the stored scales: three decimals for quantity and four for price. The second
    // row is a text-only line with an empty code, quantity 0 and IDARANCEL 0.
    EXPECT_EQ(lines, (QStringList{"A-1 TORNILLO DE ACERO 2.000 12.5000 2", " GARANTIA 30 DIAS 0.000 0.0000 0",
                                  QString::fromUtf8("B-2 TUERCA ñ 3.000 1.2600 1")}));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDFORMAPAGO = 7 AND VALOR = 30.15"), 1);
}

TEST(FilePasses, SpreadsheetDeletedWithoutNoBorrarAndTheSameOneTwiceGivesTwoDocuments)
{
    ImportDesk d(5);
    d.dropFixture("F0001.xls");
    // Same workbook under another name: both are printed, and both counts exclude captures left EN
    // PROCESO.
    d.dropFixture("F0001.copia.xls");
    ASSERT_TRUE(d.runUntil([&] { return d.printed.size() == 2; })) << d.env.notes.messages.join("|").toStdString();
    // Without NoBorrar.txt nothing is archived, so not even a Procesados folder remains.
    EXPECT_TRUE(QDir(d.folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO WHERE ENLACE = 'XL-0001' AND DOCUMENTO <> 'EN PROCESO'"), 2)
        << "spreadsheets have no duplicate guard";
}

TEST(FilePasses, ADocumentRenamedOntoThePrintedFileDuringThePrintIsKeptAndPrintedNext)
{
    QFile fixture(QStringLiteral(FIXTURES) + "/F0001.xls");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray workbook = fixture.readAll();
    struct Case {
        int kind;
        QString name;
        QByteArray first, next;  // a workbook of the same size: only the file's identity tells them apart
        QString leftAfterBoth;
    };
    // For kind 1 the two documents differ in content. For kind 5 the bytes are the same, so the
    // pass has to notice the replacement from the file itself.
    const Case cases[] = {
        {1, "FACTURA.txt", pipeLine("CLIENTE UNO"), pipeLine("CLIENTE DOS", "TUERCA"), {}},
        {5, "F0001.xls", workbook, workbook, "Procesados/F0001.xls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ImportDesk d(c.kind);
        if (c.kind == 5)
            d.drop("NoBorrar.txt", "");
        const QString path = d.drop(c.name, c.first);
        RenamedOntoDuringPrint producer(path, c.next);
        // The wait service is global, and the scope guard puts the previous one back even when an
        // ASSERT leaves the loop body early, so neither the next case nor the next test keeps the
        // producer.
        WaitService* previousWait = setWaitService(&producer);
        const auto restoreWait = qScopeGuard([previousWait] { setWaitService(previousWait); });

        EXPECT_EQ(d.tick(), PassEnd::Progress) << "first seen";
        // The second tick prints, and the producer swaps the file during this print's long pause.
        EXPECT_EQ(d.tick(), PassEnd::Progress);
        ASSERT_EQ(d.printed.size(), 1);
        ASSERT_TRUE(producer.replaced);
        // After the first print, the pass must neither delete nor archive the file now holding the
        // next document.
        EXPECT_EQ(contentsOf(path), c.next) << "the new document stays where the producer put it";
        ASSERT_EQ(d.env.notes.messages.size(), 1) << d.env.notes.messages.join("|").toStdString();
        EXPECT_EQ(d.env.notes.messages.first(),
                  QString("El documento del archivo %1 se imprimio; mientras tanto llego otro archivo con el mismo "
                          "nombre, que se deja en la carpeta y se imprime a continuacion.")
                      .arg(c.name));

        // The kept file is taken again by the pass and printed with the next number.
        ASSERT_TRUE(d.runUntil([&] { return d.printed.size() == 2; }));
        EXPECT_EQ(d.printed.last(), c.name + " -> VIRTUAL000001 00000002");
        EXPECT_FALSE(d.exists(c.name));
        if (c.kind == 1)
            EXPECT_EQ(documentOf(d, "CLIENTE DOS"), "VIRTUAL000001 00000002");
        else
            EXPECT_TRUE(d.exists(c.leftAfterBoth)) << "the second archived; the first was replaced by it";
    }
}

TEST(FilePasses, ValuesWithMoreThanFourDecimalsAreRoundedOnceToWhatTheLineKeeps)
{
    struct Case {
        const char* cantidad;
        const char* precio;
        const char* descuento;
        const char* stored;  // CANTIDAD PRECIO DESCUENTO
    };
    // Each value is rounded once, straight to the decimals its column keeps: three for quantity,
    // two for price and two for discount. For example, 10.004999 gives 10.00, while rounding to
    // four decimals first would give 10.0050 and then 10.01. Likewise 12.344999 gives 12.34, not
    // 12.35.
    const Case cases[] = {
        {"2.00049", "100", "0", "2.000 100.0000 0.00"},
        {"100", "10.004999", "0", "100.000 10.0000 0.00"},
        {"1", "100", "12.344999", "1.000 100.0000 12.34"},
        {"1.99950", "10.005", "12.345", "2.000 10.0100 12.35"},  // a half at the kept decimal goes up
    };
    QByteArray file;
    // All cases are lines of a single file, so the detail rows come back in case order by
    // IDMOVIMIENTODETALLE.
    for (const Case& c : cases)
        file += QString("1||CLIENTE|||||A-1|TORNILLO|%1|%2|%3|7|0|0|0|0\n")
                    .arg(c.cantidad, c.precio, c.descuento)
                    .toUtf8();
    ImportDesk d(1);
    d.drop("F1.txt", file);
    ASSERT_TRUE(d.runUntil([&] { return d.printed.size() == 1; })) << d.env.notes.messages.join("|").toStdString();
    QSqlQuery q = d.env.db().exec("SELECT CAST(CANTIDAD AS VARCHAR(20)), CAST(PRECIO AS VARCHAR(20)), "
                                  "CAST(DESCUENTO AS VARCHAR(20)) FROM MOVIMIENTODETALLE ORDER BY IDMOVIMIENTODETALLE");
    for (const Case& c : cases) {
        ASSERT_TRUE(q.next());
        const QString stored =
            QString("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        EXPECT_EQ(stored.toStdString(), c.stored) << c.cantidad << " " << c.precio << " " << c.descuento;
    }
}

TEST(FilePasses, PaperOutLeavesTheFileAndTheCaptureForTheNextOpening)
{
    // The extra setting makes the virtual printer report that it is out of paper.
    ImportDesk d(1, {"printer/virtualPaperOut=1"});
    d.drop("F1.txt", pipeLine("CLIENTE"));
    d.tick();
    // The first tick only saw the file, so it is the second, the one that prints, that halts the
    // pass and stops its timer.
    EXPECT_EQ(d.tick(), PassEnd::Halted);
    EXPECT_EQ(d.engine->pass()->state(), PolledPass::State::Stopped);
    EXPECT_TRUE(d.exists("F1.txt"));
    // The capture stays marked EN PROCESO, and the file stays in the folder for the next opening.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'EN PROCESO'"), 1);
    ASSERT_FALSE(d.env.notes.messages.isEmpty());
    EXPECT_TRUE(d.env.notes.messages.last().startsWith("ERROR: ")) << d.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(d.printed.isEmpty());

    // Paper back in, window opened again: the capture is dropped and the file printed.
    settings().setText("printer/virtualPaperOut", "0");
    InterfazFiscal::instance().setLibrary(nullptr);
    d.env.notes.messages.clear();
    d.open();
    // Opening again dropped the leftover capture before anything new was printed.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO"), 0);
    ASSERT_TRUE(d.runUntil([&] { return d.printed.size() == 1; })) << d.env.notes.messages.join("|").toStdString();
    EXPECT_FALSE(d.exists("F1.txt"));
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'VIRTUAL000001 00000001'"), 1);
}

TEST(FilePasses, BadFilesStopThePassWithTheirCauseAndLeaveNothingBehind)
{
    const QByteArray good = pipeLine("CLIENTE");
    QFile fixture(QStringLiteral(FIXTURES) + "/F0001.xls");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray workbook = fixture.readAll();
    // Spreadsheet errors come inside this text, with %1 the file name and %2 the cause. The FreeXL
    // expectation ends at its open parenthesis, and startsWith checks only that prefix.
    const QString wrap = "Error.%1,  Cerrar Tarnel y volver a abrir para cargar la cola de impresion.%2";
    struct Case {
        int kind;
        QString name;
        QByteArray bytes;
        QString message;
    };
    // Worked cases: removing one "|0" leaves 16 fields of the 17 expected. "1|" plus 100000 x's
    // makes a 100002-character line against a maximum of 4000. good repeated 20 MiB / size + 1
    // times is just over 20 MiB, far past the limit of 2097152 bytes, and the expected byte count
    // is computed the same way.
    const Case cases[] = {
        {1, "F.txt", QByteArray(good).replace("|7|0|0|0|0", "|7|0|0|0"),
         "Archivo F.txt, linea 1: faltan campos (tiene 16, se esperan 17)."},
        {1, "F.txt", good + pipeLine("CLIENTE", "TUERCA", "dos"),
         "Archivo F.txt, linea 2: el campo 9 (cantidad) 'dos' no es un numero valido."},
        {1, "F.txt", pipeLine("CLIENTE", "TUERCA", "1", "1.2.3"),
         "Archivo F.txt, linea 1: el campo 10 (precio) '1.2.3' no es un numero valido."},
        {1, "F.txt", "", "El archivo F.txt esta vacio."},
        {1, "F.txt", QByteArray("\0\x01\x02|\xff\xfe", 6), "El archivo F.txt no es un archivo de texto."},
        {1, "F.txt", good + "1|" + QByteArray(100000, 'x') + "\n",
         "Archivo F.txt, linea 2: la linea tiene 100002 caracteres; el maximo es 4000."},
        {1, "F.txt", good.repeated(20 * 1024 * 1024 / good.size() + 1),
         QString("El archivo F.txt tiene %1 bytes; un documento no puede pasar de 2097152 bytes.")
             .arg(good.size() * (20 * 1024 * 1024 / good.size() + 1))},
        {5, "F0001.xls", workbook.left(workbook.size() / 2),
         wrap.arg("F0001.xls", "no se pudo leer el libro F0001.xls: no es un libro de Excel 97 o esta danado (FreeXL ")},
        {5, "G0001.xls", workbook, wrap.arg("G0001.xls", "el libro G0001.xls no tiene la hoja G0001 (tiene: F0001).")},
    };
    for (const Case& c : cases) {
        ImportDesk d(c.kind);
        d.drop(c.name, c.bytes);
        EXPECT_EQ(d.tick(), PassEnd::Progress);
        // The first tick only notes the file. The second reads it, fails and halts with a single
        // message.
        EXPECT_EQ(d.tick(), PassEnd::Halted) << c.message.toStdString();
        EXPECT_EQ(d.engine->pass()->state(), PolledPass::State::Stopped);
        ASSERT_EQ(d.env.notes.messages.size(), 1) << d.env.notes.messages.join("|").toStdString();
        EXPECT_TRUE(d.env.notes.messages.first().startsWith(c.message)) << d.env.notes.messages.first().toStdString();
        EXPECT_TRUE(d.exists(c.name));
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO"), 0);
        EXPECT_TRUE(d.printed.isEmpty());
        // No movement was stored and the model is not left editing, so a bad file leaves no
        // half-filled document.
        EXPECT_FALSE(d.engine->model().tbMovimiento.isEditing());
    }
}

TEST(FilePasses, APassWaitsWhileTheWindowHoldsAnotherTransaction)
{
    ImportDesk d(1);
    // The manual sale keeps tbMovimiento in Insert, so the pass must wait rather than take over
    // the window's transaction.
    d.model->actNuevoExecute();  // the operator starts a sale by hand
    d.drop("F1.txt", pipeLine("CLIENTE"));
    EXPECT_EQ(d.tick(), PassEnd::Progress);
    EXPECT_EQ(d.tick(), PassEnd::Progress);
    EXPECT_TRUE(d.printed.isEmpty());
    EXPECT_EQ(d.model->tbMovimiento.state(), Dataset::State::Insert) << "the operator's sale is left alone";
    d.model->actCancelarExecute();
    // Once the sale is cancelled, one tick prints, because the file was already seen unchanged.
    EXPECT_EQ(d.tick(), PassEnd::Progress);
    EXPECT_EQ(d.printed.size(), 1);
}

TEST(FilePasses, OpeningTheWindow)
{
    {  // A capture left by an interrupted run is dropped for the file kinds; the timer starts.
        ImportDesk d(1);
        // A half-filled capture such as an interrupted run leaves: a transaction number, a
        // customer and the lines grid entered.
        d.model->actNuevoExecute();
        d.model->tbMovimiento.setValue("TRANSACCION", 1);
        d.model->tbMovimiento.setValue("NOMBRECLIENTE", "A MEDIAS");
        d.model->enterLinesGrid();
        d.open();
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO"), 0);
        EXPECT_EQ(d.engine->pass()->state(), PolledPass::State::Waiting);
        EXPECT_TRUE(QDir(d.folder()).exists());
    }
    {  // The printer does not answer: its message, and no timer.
        ImportDesk d(5);
        d.model->actNuevoExecute();
        d.model->tbMovimiento.setValue("TRANSACCION", 1);
        d.model->tbMovimiento.setValue("NOMBRECLIENTE", "A MEDIAS");
        d.model->enterLinesGrid();
        settings().setText("printer/virtualNoAnswer", "1");
        InterfazFiscal::instance().setLibrary(nullptr);
        d.env.notes.messages.clear();
        d.open();
        EXPECT_EQ(d.engine->pass()->state(), PolledPass::State::Stopped);
        // value(1) gives an empty string when fewer than two messages came, so the check fails
        // instead of reading out of range.
        EXPECT_EQ(d.env.notes.messages.value(1), "Favor verifique la conexion de la impresora y reinice el programa "
                                                 "hasta no ver este mensaje nuevamente.");
        settings().setText("printer/virtualNoAnswer", "0");
    }
    // These kinds have no polled pass, so the engine returns null for it.
    for (int kind : {0, 3, 4, 8, 9}) {  // no polled pass
        ImportDesk d(kind);
        EXPECT_EQ(d.engine->pass(), nullptr) << kind;
    }
}

TEST(FilePasses, TheSellerRule)
{
    ImportDesk d(1);
    TdmGeneral& dm = d.env.dm();
    // "No Asignado", with either flag, and an empty name with flag true all map to 0, and none of
    // them adds a row.
    EXPECT_EQ(sellerId(dm, {"No Asignado", true}), 0);
    EXPECT_EQ(sellerId(dm, {"No Asignado", false}), 0);
    EXPECT_EQ(sellerId(dm, {"", true}), 0);
    const int ana = sellerId(dm, {"ANA", true});
    EXPECT_GT(ana, 0);
    EXPECT_EQ(sellerId(dm, {"ANA", true}), ana);
    const QString longName(150, 'L');
    const int longOne = sellerId(dm, {longName, true});
    // Asking again for any name returns the same id, so repeated calls add no seller.
    EXPECT_EQ(sellerId(dm, {longName, true}), longOne) << "a long name is found again as it was stored";
    const int nameless = sellerId(dm, {"", false});
    EXPECT_EQ(sellerId(dm, {"", false}), nameless);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM VENDEDOR"), 4);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM VENDEDOR WHERE COMISION = 0"), 4);
}

TEST(FilePasses, AWindowLeftOpenKeepsItsCommandListBounded)
{
    ImportDesk d(1);
    for (int i = 0; i < 2500; ++i)
        d.model->logCommand(QString("comando %1").arg(i));
    // With 2000 entries kept and the newest last, the 500 oldest commands are the ones dropped.
    EXPECT_EQ(d.model->Memo1().size(), 2000);
    EXPECT_EQ(d.model->Memo1().last(), "comando 2499");
}

// Quick invoicing presets three empty lines and a cash payment at "Nuevo" and refuses a
// second payment; a dropped file's document is printed as the file says all the same: its
// lines, and its payment in the place of the preset one. The service used to stop at every
// such file without a word.
TEST(FilePasses, QuickInvoicingPrintsEachFileAsItSaysUnderTheService)
{
    InstalledService s;
    // The database is first created by an upgrade run, so the flag can be set directly in EMPRESA
    // before the service starts.
    ASSERT_EQ(s.run({"--upgrade-database"}), 0);
    InstalledService::prepareEngine();
    {
        Database db("quick-invoicing");
        db.open(s.data() + "/tarnelkav.fdb", "masterkey");
        db.inTransaction([&] { db.exec("UPDATE EMPRESA SET FLAGFACTURACIONRAPIDA = 1"); });
    }
    // Both files are dated an hour back and a minute apart, which puts N01 before N02.
    const QDateTime morning = QDateTime::currentDateTime().addSecs(-3600);
    s.write("N01.txt", "1|1-111-111|EN EFECTIVO|CALLE|ANA||OBS|P-1|COSA|1|2.50|0|7|0|0|0|0\n", morning);
    s.write("N02.txt", "1|2-222-222|CON TARJETA|CALLE|||OBS|P-2|OTRA COSA|2|5.00|0|0|0|10|0|0\n", morning.addSecs(60));
    QString log;
    ASSERT_EQ(s.run({"--service", "--once"}, &log), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("N01.txt: impreso VIRTUAL000001 00000001")) << log.toStdString();
    EXPECT_TRUE(log.contains("N02.txt: impreso VIRTUAL000001 00000002")) << log.toStdString();
    EXPECT_TRUE(s.files().isEmpty());
    const QString tape = s.tape();
    EXPECT_TRUE(tape.contains("COSA") && tape.contains("OTRA COSA")) << tape.toStdString();
    EXPECT_FALSE(tape.contains("PRODUCTOS NO GRAVADOS")) << "the preset lines are not printed";

    Database db("quick-invoicing-after");
    db.open(s.data() + "/tarnelkav.fdb", "masterkey");
    const struct {
        const char* nombre;
        QString payments;  // form value, each payment of the document
        int lines;
    } documents[] = {{"EN EFECTIVO", "1 2.68", 1}, {"CON TARJETA", "2 10.00", 1}};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.nombre);
        QStringList payments;
        QSqlQuery q = db.exec("SELECT p.IDFORMAPAGO, CAST(CAST(p.VALOR AS NUMERIC(18, 2)) AS VARCHAR(20)) FROM "
                              "MOVIMIENTOPAGO p JOIN "
                              "MOVIMIENTO m ON m.IDMOVIMIENTO = p.IDMOVIMIENTO WHERE m.NOMBRECLIENTE = ?",
                              {d.nombre});
        while (q.next())
            payments << q.value(0).toString() + " " + q.value(1).toString();
        // A single payment per document means the file's payment took the place of the preset one
        // and was not added to it.
        EXPECT_EQ(payments.join("|"), d.payments);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM MOVIMIENTODETALLE l JOIN MOVIMIENTO m ON m.IDMOVIMIENTO = "
                            "l.IDMOVIMIENTO WHERE m.NOMBRECLIENTE = ?",
                            {d.nombre})
                      .toInt(),
                  d.lines);
    }
}

TEST(FilePasses, QuickInvoicingRefusesASourcePayingInSeveralFormsSayingWhy)
{
    // The third argument sets FLAGFACTURACIONRAPIDA in EMPRESA for this desk.
    ImportDesk d(1, {}, {{"FLAGFACTURACIONRAPIDA", 1}});
    ImportedDocument doc;
    doc.key = "S-1";
    doc.header = {{"TRANSACCION", 1}, {"NOMBRECLIENTE", "CLIENTE"}};
    doc.lines = {{"A-1", "TORNILLO", *Money::parse("1"), *Money::parse("10.00"), {}, 1, {}}};
    // The payments are worked out from the total: 5.00 in form 1, and the rest in form 2. With a
    // total of 10.00 that is two payments of 5.00, which quick invoicing must refuse.
    doc.payments = [](Money total) {
        const Money half = *Money::parse("5.00");
        return QVector<ImportedPayment>{{1, half, {}}, {2, total - half, {}}};
    };
    d.model->actNuevoExecute();
    try {
        fillTransaction(*d.model, doc);
        // Reached only if fillTransaction did not throw. The catch then checks that the message
        // names the flag, the count of payments and the setting to turn off.
        ADD_FAILURE() << "two payments were taken";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Con facturacion rapida (EMPRESA.FLAGFACTURACIONRAPIDA = 1) un documento lleva un solo "
                               "pago y este trae 2. Desactive \"Autocompletar datos en Mov. de FV/NC\" en Empresa "
                               "para imprimirlo.");
    }
}

// The model 14 driver and reports on the virtual printer and through the library loader.
#include "BematechAccess.h"
#include "BematechDriverTest.h"
#include "ImprimeBematech.h"
#include "Settings.h"

#include <QFile>

// Named fixture only: each test here starts from the base fixture's fresh virtual printer, zeroed
// pause clock and recording context.
class BematechDriver : public BematechDriverTest {};

// One document of each kind on one printer, then a second invoice, to show that numbering follows
// the kind of document and not the order of printing.
TEST_F(BematechDriver, InvoiceAndCreditNoteAreNumberedByKind)
{
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), context_), "");
    EXPECT_EQ(context_.documento, "BEMAVIRT00001 00000001");
    EXPECT_EQ(context_.fecha, QDate(2024, 3, 15));
    EXPECT_TRUE(context_.flagImpreso);
    // The context records its callbacks in order: the number is stored before the write-back, and
    // the completion flag and window actions come only after the write-back succeeded.
    EXPECT_EQ(context_.steps, (QStringList{"store", "enlaces", "completada", "finish"}));
    EXPECT_EQ(calls("AccionaGaveta").size(), 1);
    EXPECT_TRUE(journal().contains("FACTURA 00000001"));
    EXPECT_TRUE(journal().contains("Cliente: CLIENTE DE PRUEBA"));
    // With no automatic copies this one second is the only pause; the copies test below adds 4 s
    // and 12 s to the same 1000 ms.
    EXPECT_EQ(clock_.totalWaitedMs, 1000);

    RecordingPrintContext credit;
    ASSERT_EQ(ImprimeBematech(bematechCreditNote(), credit), "");
    // Credit notes count on their own, so the first one is 00000001 although an invoice already
    // took that number.
    EXPECT_EQ(credit.documento, "BEMAVIRT00001 00000001");
    EXPECT_TRUE(journal().contains("NOTA DE CREDITO 00000001"));
    RecordingPrintContext second;
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), second), "");
    EXPECT_EQ(second.documento, "BEMAVIRT00001 00000002");
}

// The counters have six digits: after 999999 the paper says 00000001, and so must the
// stored number; the journal keeps the counter as read before the document.
TEST_F(BematechDriver, NumberingStartsAgainAfter999999AsOnThePaper)
{
    // Captures the lastNumber argument of documentStarting, the counter as the driver read it, and
    // still lets the document go out.
    struct StartingContext : RecordingPrintContext {
        std::optional<qint64> lastNumber;
        QString documentStarting(const QString&, std::optional<qint64> last, const QDate&) override
        {
            lastNumber = last;
            return {};
        }
    };
    // The state file is written before installPrinter, so the printer installed next starts with
    // its invoice counter at 999999.
    QFile state(QString::fromStdString((printerSettings().folder / "state.txt").string()));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("format=1\nlastInvoice=999999\n");
    state.close();
    installPrinter(printerSettings());

    StartingContext wrapped;
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), wrapped), "");
    EXPECT_TRUE(journal().contains("FACTURA 00000001"));
    EXPECT_EQ(wrapped.documento, "BEMAVIRT00001 00000001");
    // documentStarting gets the raw counter 999999, while the stored number is the wrapped
    // 00000001.
    EXPECT_EQ(wrapped.lastNumber, 999999);
    RecordingPrintContext next;
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), next), "");
    EXPECT_EQ(next.documento, "BEMAVIRT00001 00000002");
}

// Automatic copies: with NUMCOPIAS = 2 the pauses add up to 4000 before copy 1, 12000 before copy
// 2 and the usual 1000, so 17000 ms; each copy is cut once.
TEST_F(BematechDriver, CopiesWaitFourThenTwelveSeconds)
{
    PrintJob job = bematechInvoice();
    job.FLAGCOPIAAUTOMATICA = 1;
    job.NUMCOPIAS = 2;
    ASSERT_EQ(ImprimeBematech(job, context_), "");
    EXPECT_EQ(clock_.totalWaitedMs, 4000 + 12000 + 1000);
    EXPECT_EQ(journal().count("COPIA - SIN VALOR FISCAL"), 2);
    EXPECT_EQ(calls("AccionaGuillotinaMFD"), (QStringList{"AccionaGuillotinaMFD(1) = 1", "AccionaGuillotinaMFD(1) = 1"}));
}

// Each case makes the driver fail at a different point; whatever the point, only the wait message
// is hidden and the open document is cancelled.
TEST_F(BematechDriver, FailuresCancelAndStoreNothing)
{
    // Calls are counted from 1 per printer object: 4 for ConsultarBematech, then status, open,
    // counter, serial, and a long description and a sale per item.
    struct Case {
        const char* what;
        int failAtCall;
        int failCode;
        void (*spoil)(PrintJob&);
        QString failure;
    };
    // Each case installs a new printer object, so the call counter that failAtCall is checked
    // against starts again from 1.
    for (const Case& c : {
             // Counting as the comment above says: 4 calls, then status 5, open 6, counter 7,
             // serial 8, first item 9 and 10, so call 11 is the second item's long description.
             Case{"debit note", 0, 0, [](PrintJob& j) { j.header.IDTRANSACCIONINV = 3; },
                  "Transaccion no soportada en impresora fiscal"},
             Case{"second item refused", 11, -2, [](PrintJob&) {}, QString::fromUtf8("Parámetro inválido !")},
             Case{"the driver's cancel refused too", 16, -6, [](PrintJob& j) { j.payments[0].DESCRIPCION = {}; },
                  "Impresora colgada o desconectada"},
         }) {
        SCOPED_TRACE(c.what);
        fiscal::VirtualBematechSettings s = printerSettings();
        s.failAtCall = c.failAtCall;
        s.failCode = c.failCode;
        installPrinter(s);
        PrintJob job = bematechInvoice();
        c.spoil(job);
        RecordingPrintContext context;
        EXPECT_EQ(ImprimeBematech(job, context), c.failure);
        // Only "hide": no number is stored and no write-back runs on any failure path.
        EXPECT_EQ(context.steps, QStringList{"hide"});
        EXPECT_GE(calls("AnulaCupon").size(), 1);
    }
    // A printer on the same folder after all three failures still hands out 00000001.
    installPrinter(printerSettings());
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), context_), "");
    EXPECT_EQ(context_.documento, "BEMAVIRT00001 00000001") << "no failed attempt used a number";
}

TEST_F(BematechDriver, UnprintableLineIsRefusedBeforeAnyCall)
{
    struct Case {
        PrintLine line;
        QString failure;
    };
    // %1 is filled by each case; the blank description case uses the driver's own message without
    // this prefix.
    const QString cause = "La linea 3 (C-9) no se puede imprimir: %1. Corrijala y guarde de nuevo.";
    for (const Case& c : {
             Case{bematechLine("C-9", "DEVOLUCION", "-1", "-5"),
                  cause.arg("la cantidad -1.000 es negativa (una devolucion se emite como nota de credito)")},
             Case{bematechLine("C-9", "ARTICULO", "1", "5", "-10"), cause.arg("el descuento -10.00 % es negativo")},
             Case{bematechLine("C-9", "ARTICULO", "2", "1.235"),
                  cause.arg("el precio 1.235 tiene mas de 2 decimales, los que imprime la impresora fiscal")},
             Case{bematechLine("C-9", "ARTICULO", "10000", "0.01"),
                  cause.arg("la cantidad 10000.000 pasa de 9999.999, la mayor que imprime la impresora fiscal")},
             Case{bematechLine("C-9", "ARTICULO", "1", "5", "0", 5),
                  cause.arg("el impuesto 5 no existe en la impresora fiscal (use los impuestos 1 a 4)")},
             Case{bematechLine("C-9", "ARTICULO", "1", "5", "100.01"),
                  cause.arg("el descuento 100.01 % pasa de 100.00 %, el mayor que admite la impresora fiscal")},
             Case{bematechLine("C-9", " ", "1", "5"), "Debe colocar descripcion de ITEM"},
         }) {
        SCOPED_TRACE(c.failure.toStdString());
        PrintJob job = bematechInvoice();
        job.lines << c.line;
        RecordingPrintContext context;
        EXPECT_EQ(ImprimeBematech(job, context), c.failure);
        EXPECT_EQ(context.steps, QStringList{"hide"});
        // calls("") lists every logged call, so an empty list means the printer was never touched;
        // on failure the join prints what was called.
        EXPECT_TRUE(calls("").isEmpty()) << calls("").join('|').toStdString();
    }
}

// A write-back that fails after the print leaves the number stored and the document uncancelled;
// the steps stop before the completion flag and the finish actions.
TEST_F(BematechDriver, LinkFailureKeepsThePrintedDocument)
{
    context_.linkFailure = "Sin numero de documento!";
    EXPECT_EQ(ImprimeBematech(bematechInvoice(), context_), "Sin numero de documento!");
    EXPECT_EQ(context_.steps, (QStringList{"store", "enlaces", "hide"}));
    EXPECT_EQ(context_.documento, "BEMAVIRT00001 00000001");
    EXPECT_TRUE(calls("AnulaCupon").isEmpty());
    EXPECT_FALSE(journal().contains("ANULADA"));
}

// The invoice, the X report and the Z report each open the drawer once, hence three AccionaGaveta
// calls.
TEST_F(BematechDriver, ReportsTakeThePortAndOpenTheDrawer)
{
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), context_), "");
    EXPECT_EQ(ReporteBematech(BematechReport::X), "");
    EXPECT_EQ(ReporteBematech(BematechReport::Z), "");
    EXPECT_TRUE(journal().contains("LECTURA X"));
    EXPECT_TRUE(journal().contains("REDUCCION Z 0001"));
    EXPECT_EQ(calls("ReduccionZ"), QStringList{"ReduccionZ(\"\", \"\") = 1"});
    EXPECT_EQ(calls("AccionaGaveta").size(), 3);

    // With paperOut the X report fails, and the drawer count stays at 3: a failed report does not
    // open it.
    fiscal::VirtualBematechSettings s = printerSettings();
    s.paperOut = true;
    installPrinter(s);
    EXPECT_EQ(ReporteBematech(BematechReport::X), QString::fromUtf8("Error de ejecución en la función. Verifique!"));
    EXPECT_EQ(calls("AccionaGaveta").size(), 3);
}

// With no library installed and TARNELKAV_DATA unset, the loader uses the virtual printer in the
// data folder's bematech subfolder.
TEST_F(BematechDriver, DefaultLibraryIsTheVirtualPrinterInTheDataFolder)
{
    setBematechLibrary(nullptr);
    settings().setText("paths/data", dir_.path() + "/data");
    qunsetenv("TARNELKAV_DATA");
    ASSERT_EQ(ImprimeBematech(bematechInvoice(), context_), "");
    EXPECT_TRUE(QFile::exists(dir_.path() + "/data/bematech/journal.txt"));
    // The serial of that default printer is not fixed here, so only the number part is checked.
    EXPECT_TRUE(context_.documento.endsWith(" 00000001"));
}

// A library path that cannot be loaded fails before any document work, with a message that names
// the file.
TEST_F(BematechDriver, SharedLibraryNamedInTheSettings)
{
    setBematechLibrary(nullptr);
    settings().setText("printer/bematechLibrary", dir_.path() + "/missing.so");
    const QString failure = ImprimeBematech(bematechInvoice(), context_);
    EXPECT_TRUE(failure.startsWith("No se puede cargar la libreria de la impresora Bematech: ")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("missing.so"));
    EXPECT_EQ(context_.steps, QStringList{"hide"});

    // BEMAFI_VIRTUAL_FOLDER points the loaded module at its own folder, where its tape is read
    // below.
    qputenv("BEMAFI_VIRTUAL_FOLDER", (dir_.path() + "/loaded").toLocal8Bit());
    settings().setText("printer/bematechLibrary", BEMAFI_VIRTUAL_MODULE);
    RecordingPrintContext loaded;
    EXPECT_EQ(ImprimeBematech(bematechInvoice(), loaded), "");
    EXPECT_TRUE(loaded.documento.endsWith(" 00000001"));
    setBematechLibrary(nullptr);
    qunsetenv("BEMAFI_VIRTUAL_FOLDER");
    QFile tape(dir_.path() + "/loaded/journal.txt");
    ASSERT_TRUE(tape.open(QIODevice::ReadOnly));
    EXPECT_TRUE(tape.readAll().contains("FACTURA 00000001"));
}

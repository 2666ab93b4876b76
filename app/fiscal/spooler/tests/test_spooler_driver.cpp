// The spooler driver against the real simulator program, each test in its own folder.
#include "EnviaOskara2.h"
#include "SpoolerCounters.h"
#include "SpoolerReports.h"
#include "SpoolerTestFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {
// Expected failure text for the case where the simulator leaves out its closing answer (the
// OMIT_CLOSE switch below).
const char* const kNotCompleted =
    "Proceso no Completado. Impresion se cancelara! Apagar y volver a encender la Impresora";
// Exact order of context steps on a successful print: the number is stored, completion is set,
// links are updated, then the print actions finish. No "hide" step appears on success; the failure
// cases expect "hide" alone.
const QStringList kPrinted{"store", "completada", "enlaces", "finish"};
}

// Gives each test its own folder, settings and recorded messages through SpoolerTestFolder.
class SpoolerDriver : public SpoolerTestFolder {};

TEST_F(SpoolerDriver, PrintsOnEveryLayoutFamilyAndStoresTheAnsweredNumber)
{
    // One pass per layout family. Each pass gets a fresh context, but all four share one folder,
    // so the journal grows across passes and is checked with contains.
    for (int model : {5, 6, 12, 13}) {
        SCOPED_TRACE(model);
        RecordingPrintContext context;
        PrintJob job = sampleInvoice(model);
        // A client name per model makes the journal check prove that this model's document
        // printed, not an earlier one.
        job.header.NOMBRECLIENTE = QString("CLIENTE MODELO %1").arg(model);
        ASSERT_EQ(EnviaOskara2(job, context), "");
        EXPECT_EQ(context.steps, kPrinted);
        EXPECT_EQ(context.fecha, QDate(2024, 3, 15));
        EXPECT_TRUE(context.flagImpreso);
        EXPECT_TRUE(journal().contains(job.header.NOMBRECLIENTE));
        EXPECT_TRUE(journal().contains("TORNILLO DE ACERO"));
    }
    // One printer behind both programs here: the numbers follow on.
    EXPECT_TRUE(journal().contains("No. 00000004"));
    // After four invoices the credit note still gets 00000001, so the simulator counts credit
    // notes apart from invoices.
    RecordingPrintContext credit;
    ASSERT_EQ(EnviaOskara2(sampleCreditNote(13), credit), "");
    EXPECT_EQ(credit.documento, "SIM0000000001 00000001");
}

// Checks the exact bytes of INFILE.TXT. "INTERFAZ" adds the storage notice lines, the third footer
// slot adds "VUELVA PRONTO", and userNote becomes the "USUARIO:" line.
TEST_F(SpoolerDriver, InvoiceRequestBytes)
{
    PrintJob job = sampleInvoice(5);
    job.ACTIVACION = "INTERFAZ";
    job.header.PIEPAG[2] = "VUELVA PRONTO";
    job.userNote = "CAJA 2";
    ASSERT_EQ(EnviaOskara2(job, context_), "");
    EXPECT_EQ(context_.documento, "SIM0000000001 00000001");
    // Codes are padded to 10 characters ("A-100     "). Quantities go out in thousandths and
    // amounts in hundredths, as the credit note test shows: quantity "1" at "10.00" becomes
    // 1000,,1000. The ITEM_CF,2 record is the second item's discount. \xBA is the Windows-1252
    // byte for º.
    EXPECT_EQ(request().toStdString(), std::string("<ABRIR_CF,0,0001,0001,CLIENTE DE PRUEBA,8-123-456,77,,,,1>\r\n"
                                    "<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>\r\n"
                                    "<ITEM_CF,0,ARANDELA PLANA,B-7       ,1500,,1000,2>\r\n"
                                    "<ITEM_CF,2,ARANDELA PLANA,B-7       ,1000,,150,2>\r\n"
                                    "<SUBTOTAL_CF,1>\r\n"
                                    "<PAGO_CF,1,00,TERMINO: 30dias,4150>\r\n"
                                    "<TEXTO_CF,REF.: QB-1001>\r\n"
                                    "<TEXTO_CF,VENDEDOR: ANA>\r\n"
                                    "<TEXTO_CF,DIRECCION: CALLE 50 PANAMA->\r\n"
                                    "<TEXTO_CF,ENTREGAR EN LA TARDE->\r\n"
                                    "<TEXTO_CF,USUARIO: CAJA 2->\r\n"
                                    "<TEXTO_CF,GRACIAS POR SU COMPRA->\r\n"
                                    "<TEXTO_CF,VUELVA PRONTO->\r\n"
                                    "<TEXTO_CF,LOS SELLADORES DEBEN PERMANECER>\r\n"
                                    "<TEXTO_CF,ALMACENADOS EN BODEGA SECA Y FRESCA>\r\n"
                                    "<TEXTO_CF,A MENOS DE 27\xBA C O 80\xBA F>\r\n"
                                    "<TEXTO_CF,DESPUES DE 3 MESES NO ACEPTAMOS>\r\n"
                                    "<TEXTO_CF,DEVOLUCIONES.>\r\n"
                                    "<TEXTO_CF,PRECIOS SUJETOS A CAMBIOS SIN PREVIO AVISO.>\r\n"
                                    "<TEXTO_CF,  >\r\n"
                                    "<TEXTO_CF,RECIBO CONFORME:___________________________>\r\n"
                                    "<TEXTO_CF,  >\r\n"
                                    "<TEXTO_CF,FECHA DE RECIBIDO:_________________________>\r\n"
                                    "<CERRAR_CF>\r\n"));
}

TEST_F(SpoolerDriver, CreditNoteRequestBytes)
{
    // Model 12 puts the rule and column-title block after the address.
    PrintJob job = sampleCreditNote(12);
    job.header.NOMBRECLIENTE = "JOSÉ PEÑA, S.A.";
    // The 37-character description is too long for one item record, so its first 32 characters go
    // in ITEM_CF and "STADO" follows as TEXTO_CF.
    job.lines = {saleLine("C-1", "DEVOLUCION DE MERCANCIA EN MAL ESTADO", "1", "10.00", 1)};
    job.payments[0].IDAGRUPADORPAGO = 2;
    // An empty OBSERVACION leaves the term field of PAGO_CF empty: "<PAGO_CF,1,2,,1000>".
    job.payments[0].OBSERVACION = {};
    job.total = *Money::parse("10.00");
    ASSERT_EQ(EnviaOskara2(job, context_), "");
    EXPECT_EQ(context_.documento, "SIM0000000001 00000001");
    // The accented name goes out as Windows-1252 bytes (\xC9, \xD1), and its comma is dropped
    // because commas separate fields. The reference 153 is padded to 0000153, and the date is
    // written ddMMyyyy as 15032024.
    EXPECT_EQ(request().toStdString(), std::string("<ABRIR_CF,1,0001,0001,JOS\xC9 PE\xD1" "A S.A.,8-123-456,77,0000153,15032024,"
                                    "ABC1234567890,1>\r\n"
                                    "<TEXTO_CF,REF.: QB-1001>\r\n"
                                    "<TEXTO_CF,VENDEDOR: ANA>\r\n"
                                    "<TEXTO_CF,DIRECCION: CALLE 50 PANAMA->\r\n"
                                    "<TEXTO_CF,------------------------------------------------------------------"
                                    "------------->\r\n"
                                    "<TEXTO_CF,CODIGO     DESCRIPCION                      CANTIDAD        PRECIO"
                                    "        TOTAL>\r\n"
                                    "<TEXTO_CF,------------------------------------------------------------------"
                                    "------------->\r\n"
                                    "<ITEM_CF,0,DEVOLUCION DE MERCANCIA EN MAL E,C-1       ,1000,,1000,0>\r\n"
                                    "<TEXTO_CF,STADO>\r\n"
                                    "<SUBTOTAL_CF,1>\r\n"
                                    "<PAGO_CF,1,2,,1000>\r\n"
                                    "<TEXTO_CF,ENTREGAR EN LA TARDE->\r\n"
                                    "<TEXTO_CF,GRACIAS POR SU COMPRA->\r\n"
                                    "<CERRAR_CF>\r\n"));
    // The journal is read as UTF-8, so the simulator turned the Windows-1252 name back into text;
    // the comma is gone there too.
    EXPECT_TRUE(journal().contains(QString::fromUtf8("JOSÉ PEÑA S.A.")));
}

// Each exchange rewrites INFILE.TXT, so after a print with copies the file holds only the reprint
// search for the new number. Its second field is 0 for this invoice and 1 for the credit note
// below.
TEST_F(SpoolerDriver, CopiesAreReprintsOfTheNewNumber)
{
    PrintJob job = sampleInvoice(6);
    job.FLAGCOPIAAUTOMATICA = 1;
    job.NUMCOPIAS = 2;
    ASSERT_EQ(EnviaOskara2(job, context_), "");
    EXPECT_EQ(request().toStdString(), std::string("<BUSQUEDA_REIMPRESION,1,0,00000001>\r\n"));
    // The journal is cumulative: 2 here, and 3 after the second print, means model 13 added one
    // copy although NUMCOPIAS is 3.
    EXPECT_EQ(journal().count("COPIA"), 2);

    PrintJob single = sampleCreditNote(13);
    single.FLAGCOPIAAUTOMATICA = 1;
    single.NUMCOPIAS = 3;
    ASSERT_EQ(EnviaOskara2(single, context_), "");
    EXPECT_EQ(request().toStdString(), std::string("<BUSQUEDA_REIMPRESION,1,1,00000001>\r\n"));
    EXPECT_EQ(journal().count("COPIA"), 3) << "model 13 makes one copy run";
    // Neither print showed the user a message.
    EXPECT_TRUE(notes_.messages.isEmpty());
}

// Every failure must return its message and leave the context with only "hide", so no number, date
// or completion is stored.
TEST_F(SpoolerDriver, FailuresLeaveTheDocumentUnnumbered)
{
    struct Case {
        const char* what;
        std::function<void(SpoolerDriver&)> arrange;
        QString failure;
    };
    // The two simulatorUnless cases let the status query succeed and then, on the ABRIR_CF
    // request, abort or quietly exit the script. This checks an end without an answer after the
    // document was sent.
    const std::vector<Case> cases{
        {"program missing", [](SpoolerDriver& t) { t.useSpoolerProgram(t.path("no-such-spooler")); },
         "Obteniendo estado."},
        {"paper out", [](SpoolerDriver& t) { t.simulatorSwitches("STATUS=6\n"); }, "Sensor de fin de papel"},
        {"status unknown", [](SpoolerDriver& t) { t.simulatorSwitches("STATUS=42\n"); }, "No definido."},
        {"no closing answer", [](SpoolerDriver& t) { t.simulatorSwitches("OMIT_CLOSE=1\n"); }, kNotCompleted},
        {"crash on the status query", [](SpoolerDriver& t) { t.simulatorSwitches("CRASH=1\n"); },
         "No se Puede Verificar el Status "},
        {"crash on the document",
         [](SpoolerDriver& t) { t.useSpoolerProgram(t.simulatorUnless("ABRIR_CF", "kill -ABRT $$")); },
         "El programa spooler termino sin respuesta. Verifique en la impresora si el documento se imprimio "
         "antes de repetirlo."},
        {"gone for the document", [](SpoolerDriver& t) { t.useSpoolerProgram(t.simulatorUnless("ABRIR_CF", "exit 0")); },
         "El programa spooler termino sin respuesta. Verifique en la impresora si el documento se imprimio "
         "antes de repetirlo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switches and program are reset before each case so one case's arrangement never leaks
        // into the next.
        SpoolerDriver::simulatorSwitches({});
        useSpoolerProgram({});
        c.arrange(*this);
        RecordingPrintContext context;
        EXPECT_EQ(EnviaOskara2(sampleInvoice(5), context), c.failure);
        EXPECT_EQ(context.steps, QStringList{"hide"});
    }
    // With everything reset, a print still gets the first number, which proves the failed attempts
    // used none.
    simulatorSwitches({});
    useSpoolerProgram({});
    RecordingPrintContext context;
    ASSERT_EQ(EnviaOskara2(sampleInvoice(5), context), "");
    EXPECT_EQ(context.documento, "SIM0000000001 00000001") << "no failed attempt used a number";
}

// The link update fails after the number is stored. Completion is already set, "finish" is never
// reached, and no automatic copy prints.
TEST_F(SpoolerDriver, LinkUpdateFailureAfterTheNumberIsStored)
{
    context_.linkFailure = "Sin conexion con el origen";
    PrintJob job = sampleInvoice(5);
    job.FLAGCOPIAAUTOMATICA = 1;
    EXPECT_EQ(EnviaOskara2(job, context_), "Sin conexion con el origen");
    EXPECT_EQ(context_.steps, (QStringList{"store", "completada", "enlaces", "hide"}));
    EXPECT_EQ(context_.documento, "SIM0000000001 00000001");
    EXPECT_FALSE(journal().contains("COPIA"));
}

// A credit note without a reference date is refused before the spooler sees it, so the client
// never reaches the journal.
TEST_F(SpoolerDriver, InvalidDocumentIsNeverHandedToTheSpooler)
{
    PrintJob job = sampleCreditNote(5);
    job.header.FECHAREF = {};
    EXPECT_EQ(EnviaOskara2(job, context_), "Debe Ingresar Fecha de la Factura de Referencia");
    EXPECT_FALSE(journal().contains("CLIENTE DE PRUEBA"));
    // The instant clock records pauses without sleeping. The refusal comes after six pauses
    // totalling 5000 ms.
    EXPECT_EQ(clock_.totalWaitedMs, 1000 + 1000 + 1000 + 1000 + 500 + 500);
}

TEST_F(SpoolerDriver, UnprintableLineIsRefusedBeforeAnyExchange)
{
    struct Case {
        PrintLine line;
        QString failure;
    };
    const QString cause = "La linea 3 (C-9) no se puede imprimir: %1. Corrijala y guarde de nuevo.";
    const std::vector<Case> cases{
        {saleLine("C-9", "DEVOLUCION", "-1", "5"),
         cause.arg("la cantidad -1.000 es negativa (una devolucion se emite como nota de credito)")},
        {saleLine("C-9", "REBAJA", "1", "-5"), cause.arg("el precio -5.00 es negativo")},
        {saleLine("C-9", "ARTICULO", "1", "5", 2, "-10"), cause.arg("el descuento -10.00 % es negativo")},
        {saleLine("C-9", "ARTICULO", "1", "1.235"),
         cause.arg("el precio 1.235 tiene mas de 2 decimales, los que imprime la impresora fiscal")},
        {saleLine("C-9", "ARTICULO", "1", "5", 5),
         cause.arg("el impuesto 5 no existe en la impresora fiscal (use los impuestos 1 a 4)")},
        {saleLine("C-9", "ARTICULO", "1", "5", 2, "100.01"),
         cause.arg("el descuento 100.01 % pasa de 100.00 %, el mayor que admite la impresora fiscal")},
        {saleLine("C-9", " \"\", ", "1", "5"), "Debe colocar descripcion de ITEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        PrintJob job = sampleInvoice(5);
        job.lines << c.line;
        RecordingPrintContext context;
        EXPECT_EQ(EnviaOskara2(job, context), c.failure);
        EXPECT_EQ(context.steps, QStringList{"hide"});
        // An empty journal shows that not even the status query ran.
        EXPECT_EQ(journal(), "") << "the spooler never ran";
    }
    // Lines with no code, a zero quantity or a zero price, and a 100 % discount, are accepted.
    PrintJob job = sampleInvoice(5);
    job.lines << saleLine("", "SOLO TEXTO", "0", "5") << saleLine("C-9", "", "0", "0")
              << saleLine("C-9", "REGALO", "1", "5", 2, "100");
    ASSERT_EQ(EnviaOskara2(job, context_), "") << "lines without an amount and a whole discount print";
}

// The simulator hangs 300 ms while a 20 ms timer runs. More than 10 ticks shows the event loop
// keeps turning during the wait.
TEST_F(SpoolerDriver, WindowKeepsRunningWhileTheSpoolerHangs)
{
    simulatorSwitches("HANG_MS=300\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    ASSERT_EQ(EnviaOskara2(sampleInvoice(5), context_), "");
    EXPECT_GT(ticks, 10) << "timers fire while the driver waits for the spooler";
}

TEST_F(SpoolerDriver, ReportsAndReprint)
{
    // The instant clock records 1500 ms of pauses for the X report.
    ASSERT_EQ(ReporteSpooler(5, SpoolerReport::X), "");
    EXPECT_EQ(clock_.totalWaitedMs, 1500);
    // The report program runs apart from the call. Both polls share one 10 s deadline, and the
    // answer file marks the report's end, so the next exchange does not collide with it.
    const QDeadlineTimer deadline(10000);
    while (!journal().contains("REPORTE X") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(journal().contains("REPORTE X")) << "the report program runs on its own";
    while (!QFile::exists(path("outfiles/OUT_INFILE.TXT")) && !deadline.hasExpired())
        QThread::msleep(20);  // let it end before the next exchange

    ASSERT_EQ(EnviaOskara2(sampleCreditNote(12), context_), "");
    // The reprint asks for credit note 1 (second field 1, number padded to 8 digits).
    ASSERT_EQ(ReimprimirSpooler(14, "1", 1), "");
    EXPECT_EQ(request().toStdString(), std::string("<BUSQUEDA_REIMPRESION,1,1,00000001>\r\n"));
    EXPECT_TRUE(journal().contains("COPIA"));
    const QString unknown = ReimprimirSpooler(14, "1", 99);  // used to be silent
    EXPECT_TRUE(unknown.startsWith("El documento no se reimprimio: <ERROR,")) << unknown.toStdString();

    useSpoolerProgram(path("no-such-spooler"));
    // With the program missing, the reprint fails but its request is still written, with 57 padded
    // to 00000057.
    EXPECT_EQ(ReimprimirSpooler(5, "0", 57), "Error. Reimprimiendo Documento.");
    EXPECT_EQ(request().toStdString(), std::string("<BUSQUEDA_REIMPRESION,1,0,00000057>\r\n"));
    EXPECT_EQ(ReporteSpooler(5, SpoolerReport::Z), "") << "a report program that does not start goes unnoticed";
}

// Reconciliation asks again later when the spooler program gave no status (not running, killed,
// a refusal), and gives up only on a status that lacks the counters.
TEST_F(SpoolerDriver, ACounterReadWithoutAnswerIsToldFromOneThatCannotTell)
{
    // Before any document the simulator reports its serial and a last number of 0 for type 1.
    const CounterReading read = readSpoolerCounters(5);
    ASSERT_TRUE(read.counters) << read.why.toStdString();
    EXPECT_EQ(read.counters->serial, "SIM0000000001");
    EXPECT_EQ(read.counters->lastOf(1), 0);

    simulatorSwitches("CRASH=1\n");
    const CounterReading killed = readSpoolerCounters(5);
    EXPECT_FALSE(killed.answered);
    EXPECT_EQ(killed.why, "el programa spooler termino sin respuesta");
    simulatorSwitches({});
    useSpoolerProgram(path("no-such-spooler"));
    EXPECT_FALSE(readSpoolerCounters(5).answered);
    useSpoolerProgram({});

    // spoolerCounters reads an answer text directly. An ERROR answer counts as no answer, while a
    // bare status counts as answered but gives no counters.
    EXPECT_FALSE(spoolerCounters("<ERROR,6,no request file>").answered);
    const CounterReading statusAlone = spoolerCounters("<OBTENER_ESTADO_IMP,0,0>");
    EXPECT_TRUE(statusAlone.answered);
    EXPECT_FALSE(statusAlone.counters);
}

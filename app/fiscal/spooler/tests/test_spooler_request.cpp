// The document request records, model by model, without running a spooler.
#include "Errors.h"
#include "SpoolerDocumentRequest.h"
#include "SpoolerTestFolder.h"

namespace {
// Builds the records for the job's printer model without any exchange.
QStringList requestFor(const PrintJob& job) { return documentRequest(job, *spoolerModel(job.IDIMPRESORA)); }

// Returns the AppError message from building the request, or an empty string if it builds.
QString refusal(const PrintJob& job)
{
    try {
        requestFor(job);
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

// Keeps the matching records in their original order.
QStringList withPrefix(const QStringList& records, const QString& prefix)
{
    QStringList result;
    for (const QString& r : records)
        if (r.startsWith(prefix))
            result << r;
    return result;
}
}

// The ID is split at "DV", in any case, into ID and check digits; without DV the digits are "00".
// Text is upper-cased, spaces and the apostrophe are removed, and the ID is cut to 20 characters:
// "1234567890-1234567890-99" becomes "1234567890-123456789".
TEST(SpoolerRequest, IdentificationSplitsCheckDigitsAtDv)
{
    struct Case {
        const char* idt;
        const char* written;
    };
    for (const Case& c : {Case{"8-123-456 DV 77", "8-123-456,77"}, Case{"8-123-456", "8-123-456,00"},
                          Case{" e-8-1'234 dv12 ", "E-8-1234,12"},
                          Case{"1234567890-1234567890-99", "1234567890-123456789,00"}}) {
        PrintJob job = sampleInvoice(5);
        job.header.IDT = c.idt;
        EXPECT_EQ(requestFor(job).first(), QString("<ABRIR_CF,0,0001,0001,CLIENTE DE PRUEBA,%1,,,,1>").arg(c.written))
            << c.idt;
    }
}

// The printer serial is padded with spaces to 13 characters: 10 letters and digits plus 3 spaces.
TEST(SpoolerRequest, NoteReferenceIsPaddedOrRefused)
{
    PrintJob note = sampleCreditNote(6);
    note.header.SERIEREF = "ABC1234567";
    EXPECT_EQ(requestFor(note).first(),
              "<ABRIR_CF,1,0001,0001,CLIENTE DE PRUEBA,8-123-456,77,0000153,15032024,ABC1234567   ,1>");
    // IDTRANSACCIONINV 3 switches the document type in ABRIR_CF from 1 to 2.
    note.header.IDTRANSACCIONINV = 3;
    EXPECT_TRUE(requestFor(note).first().startsWith("<ABRIR_CF,2,"));

    struct Case {
        void (*spoil)(PrintHeader&);
        const char* message;
    };
    // Each case spoils one header field of a valid note. Values that are blank once spaces, quotes
    // and commas go count as missing.
    for (const Case& c : {
             Case{[](PrintHeader& h) { h.NUMEROREFFACT = "  "; }, "Debe Ingresar Numero de Factura de Referencia"},
             Case{[](PrintHeader& h) { h.FECHAREF = {}; }, "Debe Ingresar Fecha de la Factura de Referencia"},
             Case{[](PrintHeader& h) { h.SERIEREF = {}; }, "Serie Impresora Incorrecto"},
             Case{[](PrintHeader& h) { h.NOMBRECLIENTE = "','"; }, "Debe Ingresar Nombre de Cliente"},
             Case{[](PrintHeader& h) { h.IDT = " \" "; }, "Debe Ingresar RUC/Cedula del Cliente"},
         }) {
        PrintJob job = sampleCreditNote(5);
        c.spoil(job.header);
        EXPECT_EQ(refusal(job), c.message);
    }
}

// 80 characters split into 32 in the item, then chunks of 32 and 16 as TEXTO_CF, just before the
// subtotal, on every model.
TEST(SpoolerRequest, LongDescriptionContinuesInItemWidthChunksOnEveryModel)
{
    const QString description = QString("D").repeated(32) + QString("E").repeated(32) + QString("F").repeated(16);
    for (int model : {5, 6, 12, 13}) {
        PrintJob job = sampleInvoice(model);
        job.lines = {saleLine("A-100", description, "1", "3")};
        const QStringList records = requestFor(job);
        const qsizetype item = records.indexOf("<ITEM_CF,0," + QString("D").repeated(32) + ",A-100     ,1000,,300,1>");
        ASSERT_GE(item, 0) << model;
        EXPECT_EQ(records[item + 1], "<TEXTO_CF," + QString("E").repeated(32) + ">") << model;
        EXPECT_EQ(records[item + 2], "<TEXTO_CF," + QString("F").repeated(16) + ">") << model;
        EXPECT_EQ(records[item + 3], "<SUBTOTAL_CF,1>") << model;
    }
}

// A zero quantity or zero price turns a line into plain text. Model 5 indents it 21 spaces, models
// 6 and 12 do not, and its comma is removed.
TEST(SpoolerRequest, LinesWithoutPriceOrQuantityAreTextOnly)
{
    const QString indent(21, ' ');
    struct Case {
        int model;
        const char* prefix;
    };
    for (const Case& c : {Case{5, "<TEXTO_CF,                     "}, Case{6, "<TEXTO_CF,"}, Case{12, "<TEXTO_CF,"}}) {
        PrintJob job = sampleInvoice(c.model);
        job.lines = {saleLine("A-100", "TORNILLO", "2", "1"), saleLine("X", "GARANTIA, 1 ANO", "3", "0"),
                     saleLine("X", "SIN CANTIDAD", "0", "5"), saleLine("X", "   ", "1", "0")};
        const QStringList records = requestFor(job);
        EXPECT_EQ(withPrefix(records, "<ITEM_CF").size(), 1) << c.model;
        EXPECT_TRUE(records.contains(QString(c.prefix) + "GARANTIA 1 ANO>")) << c.model;
        EXPECT_TRUE(records.contains(QString(c.prefix) + "SIN CANTIDAD>")) << c.model;
    }
}

TEST(SpoolerRequest, DiscountFollowsItsItemAsOneUnitOfTheDiscountAmount)
{
    // The discount record (type 2) follows its item with quantity 1000, one unit, at the discount
    // amount: 150, that is 1.50.
    const QStringList items = withPrefix(requestFor(sampleInvoice(5)), "<ITEM_CF");
    EXPECT_EQ(items, (QStringList{"<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>",
                                  "<ITEM_CF,0,ARANDELA PLANA,B-7       ,1500,,1000,2>",
                                  "<ITEM_CF,2,ARANDELA PLANA,B-7       ,1000,,150,2>"}));
}

// Percent signs are not treated as placeholders.
TEST(SpoolerRequest, PercentSignsInCodesAndDescriptionsGoOutAsTyped)
{
    PrintJob job = sampleInvoice(5);
    job.lines[1].CODIGO = "B%3";
    job.lines[1].DESCRIPCION = "ARANDELA %1 %2";
    const QStringList items = withPrefix(requestFor(job), "<ITEM_CF");
    EXPECT_EQ(items, (QStringList{"<ITEM_CF,0,TORNILLO DE ACERO,A-100     ,2000,,1250,1>",
                                  "<ITEM_CF,0,ARANDELA %1 %2,B%3       ,1500,,1000,2>",
                                  "<ITEM_CF,2,ARANDELA %1 %2,B%3       ,1000,,150,2>"}));
}

TEST(SpoolerRequest, PaymentCodeByGroupAndFamilyWithTerm)
{
    struct Case {
        int model;
        int group;
        const char* record;
    };
    // The code depends on model and group: model 5 group 1 gives "00", model 11 group 6 gives
    // "08", model 12 group 4 gives "6", model 13 group 2 gives "2".
    for (const Case& c : {Case{5, 1, "<PAGO_CF,1,00,TERMINO: 30dias,4150>"},
                          Case{11, 6, "<PAGO_CF,1,08,TERMINO: 30dias,4150>"},
                          Case{12, 4, "<PAGO_CF,1,6,TERMINO: 30dias,4150>"},
                          Case{13, 2, "<PAGO_CF,1,2,TERMINO: 30dias,4150>"}}) {
        PrintJob job = sampleInvoice(c.model);
        job.payments[0].IDAGRUPADORPAGO = c.group;
        EXPECT_EQ(withPrefix(requestFor(job), "<PAGO_CF"), QStringList{c.record}) << c.model;
    }
    PrintJob noTerm = sampleInvoice(5);
    // An observation that is blank after stripping leaves the term field empty.
    noTerm.payments[0].OBSERVACION = " ' ";
    EXPECT_EQ(withPrefix(requestFor(noTerm), "<PAGO_CF"), QStringList{"<PAGO_CF,1,00,,4150>"});

    PrintJob group7 = sampleInvoice(5);
    group7.payments[0].IDAGRUPADORPAGO = 7;
    // Group 7 has no code, so the whole request is refused.
    EXPECT_EQ(refusal(group7), "La forma de pago del grupo 7 no tiene codigo en la impresora fiscal. "
                               "Use un grupo de pago del 1 al 6.");
}

TEST(SpoolerRequest, FreeTextLimitKeepsAddressAndObservationsOnModel12)
{
    PrintJob job = sampleInvoice(12);
    // 269 characters plus the 11 of "DIRECCION: " make 280, that is 4 lines of 70. The first line
    // carries the label and 3 are continuations.
    job.header.DIRECCION = QString("A").repeated(70 * 4 - 11);  // "DIRECCION: " + this = 4 lines of 70
    job.header.OBSERVACIONES = QString("O").repeated(70 + 10);  // 2 lines
    job.header.PIEPAG = {"PIE 1", "PIE 2", "", "PIE 3", "", ""};
    job.userNote = "NOTA DEL USUARIO";
    const QStringList texts = withPrefix(requestFor(job), "<TEXTO_CF");
    EXPECT_EQ(withPrefix(texts, "<TEXTO_CF,DIRECCION: ").size(), 1);
    EXPECT_EQ(withPrefix(texts, "<TEXTO_CF,AAAA").size(), 3);
    EXPECT_EQ(withPrefix(texts, "<TEXTO_CF,OOOO").size(), 2);
    // Address and observations use up model 12's free-text lines, so every footer is dropped.
    EXPECT_TRUE(withPrefix(texts, "<TEXTO_CF,PIE").isEmpty());
    EXPECT_TRUE(texts.contains("<TEXTO_CF,USUARIO: NOTA DEL USUARIO->")) << "the user line is not counted";

    job.IDIMPRESORA = 5;  // no limit elsewhere
    // On model 5 the three non-empty footers print and the empty entries are skipped.
    EXPECT_EQ(withPrefix(requestFor(job), "<TEXTO_CF,PIE").size(), 3);
}

TEST(SpoolerRequest, HeaderBlockWithColumnTitlesOnlyOnModel12)
{
    // The rule is 79 dashes.
    const QString rule = "<TEXTO_CF," + QString(79, '-') + ">";
    const QStringList twelve = requestFor(sampleInvoice(12));
    EXPECT_EQ(twelve.mid(1, 6),
              (QStringList{"<TEXTO_CF,REF.: QB-1001>", "<TEXTO_CF,VENDEDOR: ANA>",
                           "<TEXTO_CF,DIRECCION: CALLE 50 PANAMA->", rule,
                           "<TEXTO_CF,CODIGO     DESCRIPCION                      CANTIDAD        PRECIO        TOTAL>",
                           rule}));
    // Model 13 has no title block, so the first item follows the address directly.
    const QStringList thirteen = requestFor(sampleInvoice(13));
    EXPECT_EQ(thirteen[3], "<TEXTO_CF,DIRECCION: CALLE 50 PANAMA->");
    EXPECT_TRUE(thirteen[4].startsWith("<ITEM_CF,0,"));
}

TEST(SpoolerRequest, PurchaseOrderLayout)
{
    PrintJob job = sampleInvoice(12);
    job.RAZONSOCIAL = "Ferreteria Orden S.A.";
    job.marcaOrdenCompra = "ORDEN";
    job.header.USUARIO = "OC-2024-0001";
    job.header.PIEPAG = {"P1", "P2", "P3", "P4", "P5", "P6"};
    job.userNote = "NO SE ESCRIBE";
    job.lines = {saleLine("A-100", QString("D").repeated(40), "1", "3")};
    const QStringList records = requestFor(job);
    // On the purchase-order layout the code field is 10 blanks. The 40-character description
    // splits as 32 in the item and 8 indented by 21 spaces.
    EXPECT_TRUE(records.contains("<ITEM_CF,0," + QString("D").repeated(32) + ",          ,1000,,300,1>"));
    EXPECT_TRUE(records.contains("<TEXTO_CF,                     DDDDDDDD>"));
    // The O/C line comes after the subtotal and is followed by two lines of five spaces.
    const qsizetype order = records.indexOf("<TEXTO_CF,O/C.: OC-2024-0001>");
    ASSERT_GT(order, records.indexOf("<SUBTOTAL_CF,1>"));
    EXPECT_EQ(records.mid(order + 1, 2), (QStringList{"<TEXTO_CF,     >", "<TEXTO_CF,     >"}));
    // Address 1 + order 1 + observation 1 leave three footers of six.
    EXPECT_EQ(withPrefix(records, "<TEXTO_CF,P").size(), 3);
    // The user note is left out on this layout.
    EXPECT_TRUE(withPrefix(records, "<TEXTO_CF,USUARIO").isEmpty());
}

TEST(SpoolerRequest, StorageNoticeForInterfaceCompaniesExceptModels12And13)
{
    // ACTIVACION is matched regardless of case: "interfaz" here, "INTERFAZ" in the byte test. Only
    // model 5 gets the notice.
    for (int model : {5, 12}) {
        PrintJob job = sampleInvoice(model);
        job.ACTIVACION = "interfaz";
        const QStringList records = requestFor(job);
        EXPECT_EQ(records.contains("<TEXTO_CF,A MENOS DE 27º C O 80º F>"), model == 5) << model;
        EXPECT_EQ(records.last(), "<CERRAR_CF>");
    }
}

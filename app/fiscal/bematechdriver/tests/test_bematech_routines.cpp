// The routines of one document on the virtual printer: arguments as the printer receives them.
#include "BematechCalls.h"
#include "BematechDriverTest.h"
#include "Errors.h"
#include "uComandosBematech.h"

#include <QRegularExpression>

// Result 1 maps to empty text, the known codes map to operator texts, and any other code, even a
// positive 2, falls back to "Error Desconocido: " plus the number.
TEST(TextoErrorBematech, KnownAndUnknownCodes)
{
    EXPECT_EQ(TextoErrorBematech(1), "");
    EXPECT_EQ(TextoErrorBematech(0), QString::fromUtf8("Error de comunicación !"));
    EXPECT_EQ(TextoErrorBematech(-3), "Alicuota no programada !");
    EXPECT_EQ(TextoErrorBematech(-23), QString::fromUtf8("No fue posible terminar la operação !"));
    EXPECT_EQ(TextoErrorBematech(-28), "No hay informaciones para serem impresas !");
    EXPECT_EQ(TextoErrorBematech(-9), "Error Desconocido: -9");
    EXPECT_EQ(TextoErrorBematech(2), "Error Desconocido: 2");
}

// A document is never numbered or dated from an answer buffer that holds something else.
TEST(BematechAnswers, BuffersAreReadOnlyWhenTheyHoldWhatTheyShould)
{
    using namespace bematech_calls;
    // Dates are read as DDMMYY; serials lose every space, the inner one and the padding; counters
    // accept leading zeros and surrounding spaces.
    EXPECT_EQ(printerDateOf("150324"), QDate(2024, 3, 15));
    EXPECT_EQ(serialOf("BE 0912345678  "), "BE0912345678");
    EXPECT_EQ(counterOf("000041"), 41);
    EXPECT_EQ(counterOf("  41  "), 41);
    // An impossible date (31 February), a blank buffer and a buffer with a letter each throw
    // instead of giving a date.
    for (const char* date : {"310224", "      ", "1a0324"})
        EXPECT_THROW(printerDateOf(date), AppError) << date;
    // A letter, a blank buffer or a sign each make the counter throw, so no document gets a number
    // from such a buffer.
    for (const char* counter : {"12A456", "      ", "-00001"})
        EXPECT_THROW(counterOf(counter), AppError) << counter;
}

// Calls the routines directly on the fixture's printer_, without the dispatch context.
class BematechRoutines : public BematechDriverTest {};

// Every field the library gets has a fixed width; the zero-price GRATIS line is left out and never
// reaches the printer or the tape.
TEST_F(BematechRoutines, ItemArgumentsHaveFixedWidths)
{
    PrintJob job = bematechInvoice();
    const QString forty = "TORNILLO GALVANIZADO DE CABEZA HEXAGONAL";
    ASSERT_EQ(forty.size(), 40);
    job.lines = {bematechLine("CODIGO-DE-16-CAR", forty, "2", "12.50"), bematechLine("", "GRATIS", "2", "0"),
                 bematechLine("B-7", "ARANDELA", "1.5", "10", "10", 4),
                 bematechLine("C-3", "TUERCA", "1", "1", "12.5", 1)};
    // 25.00 + 13.50 + 15 % of 13.50 + 0.88: the discount is the line's own, 1.00 less 0.88.
    job.payments[0].TOTAL = *Money::parse("41.41");
    // ImprimirBematech is called without a context, so Numero carries only the eight-digit number
    // and not the serial.
    const TResultaBematech result = ImprimirBematech(*printer_, job);
    ASSERT_EQ(result.MensajeError, "");
    EXPECT_EQ(result.Numero, "00000001");
    // The full description goes out through ExtenderDescripcionArticulo before each sale; the sale
    // itself carries a short description.
    EXPECT_EQ(calls("ExtenderDescripcionArticulo"),
              (QStringList{"ExtenderDescripcionArticulo(\"" + forty + "\") = 1",
                           "ExtenderDescripcionArticulo(\"ARANDELA\") = 1",
                           "ExtenderDescripcionArticulo(\"TUERCA\") = 1"}));
    // Code is cut to 13 characters and description to 29; quantity has 7 digits with 3 decimals
    // (1.5 gives 0001500) and price has 8 digits with 2 decimals; discount is an amount, 10 % of
    // 15.00 giving 00000150 and 12.5 % of 1.00 giving 00000012; tax 1 goes as "FF" and tax 4 as
    // "3".
    EXPECT_EQ(calls("VendeArticulo"),
              (QStringList{"VendeArticulo(\"CODIGO-DE-16-\", \"TORNILLO GALVANIZADO DE CABEZ\", \"FF\", \"F\", "
                           "\"0002000\", 2, \"00001250\", \"$\", \"00000000\") = 1",
                           "VendeArticulo(\"B-7\", \"ARANDELA\", \"3\", \"F\", \"0001500\", 2, \"00001000\", \"$\", "
                           "\"00000150\") = 1",
                           "VendeArticulo(\"C-3\", \"TUERCA\", \"FF\", \"F\", \"0001000\", 2, \"00000100\", \"$\", "
                           "\"00000012\") = 1"}));
    // The close starts with a zero document discount, since each line already carried its own.
    EXPECT_EQ(calls("IniciaCierreCupon"), QStringList{"IniciaCierreCupon(\"D\", \"%\", \"0\") = 1"});
    // The payment has 14 digits with 2 implied decimals: 41.41 becomes 00000000004141.
    EXPECT_EQ(calls("EfectuaFormaPago"), QStringList{"EfectuaFormaPago(\"EFECTIVO\", \"00000000004141\") = 1"});
    EXPECT_TRUE(journal().contains(QRegularExpression("\\nTOTAL +41\\.41\\n"))) << journal().toStdString();
    EXPECT_EQ(calls("FinalizarCierreCupon"), QStringList{"FinalizarCierreCupon(\"\") = 1"});
    EXPECT_FALSE(journal().contains("GRATIS"));
}

// An 18-character identification passes the dispatch check, but the printer receives only its
// first 17 characters.
TEST_F(BematechRoutines, InvoiceCustomerData)
{
    PrintJob job = bematechInvoice();
    job.header.IDT = "123456789012345678";  // 18 passes the dispatch check
    job.header.DIRECCION = {};
    ASSERT_EQ(ImprimirBematech(*printer_, job).MensajeError, "");
    EXPECT_EQ(calls("AbreComprobanteDeVentaEx"),
              QStringList{"AbreComprobanteDeVentaEx(\"12345678901234567\", \"CLIENTE DE PRUEBA\", \"Ciudad\") = 1"});
}

// With a reference date the day, month and two-digit year come from it; with an invalid one they
// come from the program clock (20/03/2024), not the printer clock (15/03/2024).
TEST_F(BematechRoutines, CreditNoteReferenceDateOrToday)
{
    struct Case {
        QDate fechaRef;
        const char* opened;
    };
    for (const Case& c : {Case{QDate(2024, 3, 15), "\"15\", \"03\", \"24\""}, Case{QDate(), "\"20\", \"03\", \"24\""}}) {
        PrintJob job = bematechCreditNote();
        job.header.FECHAREF = c.fechaRef;
        ASSERT_EQ(ImprimirBematech(*printer_, job).MensajeError, "");
        // last() because both cases print on the same printer and the log keeps every opening.
        EXPECT_EQ(calls("AbreNotaDeCredito").last(),
                  QString("AbreNotaDeCredito(\"CLIENTE DE PRUEBA\", \"0001234\", \"8-123-456\", %1, \"00\", \"00\", "
                          "\"00\", \"\") = 1")
                      .arg(c.opened));
    }
}

// Each missing piece is found only after the credit note is open, so the routine must cancel it
// before returning the message.
TEST_F(BematechRoutines, MissingDataCancelsTheOpenDocument)
{
    struct Case {
        void (*spoil)(PrintJob&);
        QString message;
    };
    for (const Case& c : {
             Case{[](PrintJob& j) { j.header.IDT = {}; }, "Identificacion comprador no asignada"},
             Case{[](PrintJob& j) { j.header.NOMBRECLIENTE = " "; }, "Nombre comprador no asignado"},
             Case{[](PrintJob& j) { j.header.SERIEREF = {}; }, "Serial de devolucion no asignado"},
             Case{[](PrintJob& j) { j.header.NUMEROREFFACT = {}; }, "Numero de devolucion no asignado"},
             Case{[](PrintJob& j) { j.lines[1].DESCRIPCION = {}; }, "Debe colocar descripcion de ITEM"},
             Case{[](PrintJob& j) { j.lines[1].ARANCEL = 5; },
                  "El arancel 5 no tiene alicuota en la impresora Bematech (aranceles 1 a 4)."},
             Case{[](PrintJob& j) { j.payments[0].TOTAL = *Money::parse("1"); },
                  QString::fromUtf8("Error de ejecución en la función. Verifique!")},
         }) {
        SCOPED_TRACE(c.message.toStdString());
        PrintJob job = bematechCreditNote();
        c.spoil(job);
        EXPECT_EQ(ImprimirBematech(*printer_, job).MensajeError, c.message);
        // Bit 8 of the second status byte is the open-document bit the test checks against.
        int ack = 0, st1 = 0, st2 = 0;
        printer_->Bematech_FI_VerificaEstadoImpresora(ack, st1, st2);
        EXPECT_EQ(st2 & 8, 0) << "no document left open";
    }
    // After seven cancelled attempts the first credit note still gets 00000001.
    EXPECT_EQ(ImprimirBematech(*printer_, bematechCreditNote()).Numero, "00000001") << "no number was used";
}

// An empty job fails before any document is opened.
TEST_F(BematechRoutines, NothingToPrintWithoutLines)
{
    PrintJob job = bematechInvoice();
    job.lines.clear();
    EXPECT_EQ(ImprimirBematech(*printer_, job).MensajeError, "Fiscal Bematech no inicializado.");
    EXPECT_TRUE(calls("AbreComprobanteDeVentaEx").isEmpty());
}

// After one invoice the next invoice is 2; credit notes have their own counter and are still at 1;
// any kind other than 1 or 2 is refused with an empty serial.
TEST_F(BematechRoutines, StatusReadsTheNextNumberOfTheKind)
{
    ASSERT_EQ(ImprimirBematech(*printer_, bematechInvoice()).MensajeError, "");
    const BematechStatus invoice = ConsultarBematech(*printer_, 1);
    EXPECT_EQ(invoice.Comando, "");
    EXPECT_EQ(invoice.Serial, "BEMAVIRT00001");
    EXPECT_EQ(invoice.Fecha, QDate(2024, 3, 15));
    EXPECT_EQ(invoice.NumFacturas, 2);
    EXPECT_EQ(ConsultarBematech(*printer_, 2).NumNC, 1);

    const BematechStatus debit = ConsultarBematech(*printer_, 3);
    EXPECT_EQ(debit.Comando, "Transaccion no soportada en impresora fiscal");
    EXPECT_EQ(debit.Serial, "");
}

// Call 1 fails with -5, so the port is closed and reopened once and the status then reads as
// ready.
TEST_F(BematechRoutines, StatusRetriesThroughTheClosedPortOnce)
{
    fiscal::VirtualBematechSettings s = printerSettings();
    s.failAtCall = 1;
    s.failCode = -5;
    fiscal::VirtualBematechPrinter& printer = installPrinter(s);
    EXPECT_EQ(ConsultarBematech(printer, 1).Comando, "");
    EXPECT_EQ(calls("VerificaEstadoImpresora").size(), 3);
    EXPECT_EQ(calls("CierraPuertaSerial").size(), 1);
    EXPECT_EQ(calls("AbrePuertaSerial").size(), 1);

    // With no answer at all the retry does not help and the communication error text comes back.
    s.failAtCall = 0;
    s.noAnswer = true;
    EXPECT_EQ(ConsultarBematech(installPrinter(s), 1).Comando, QString::fromUtf8("Error de comunicación !"));
}

// Call 4 is the counter; its failure text goes to the notifier and the counter counts as 0, so the
// next invoice is 1 and the status still reads as ready.
TEST_F(BematechRoutines, UnreadableCounterIsShownAndCountsAsZero)
{
    fiscal::VirtualBematechSettings s = printerSettings();
    s.failAtCall = 4;  // status, date, serial, counter
    s.failCode = -6;
    const BematechStatus status = ConsultarBematech(installPrinter(s), 1);
    EXPECT_EQ(status.Comando, "");
    EXPECT_EQ(status.NumFacturas, 1);
    EXPECT_EQ(notes_.messages, QStringList{"Impresora colgada o desconectada"});
}

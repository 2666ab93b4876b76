// HKA printing end to end: transaction window, print dispatch, HKA driver, virtual printer.
#include "FiscalPrinting.h"
#include "ImprimeTheFactory.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "PrintContext.h"
#include "PrintJob.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "VirtualHkaPrinter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Reads the virtual printer's command log and drops the S1 and S2 requests, leaving only document
// commands. A missing log gives an empty list, which the refusal tests read as nothing sent.
QStringList commandsSent(const QString& folder)
{
    QFile log(folder + "/hka/hka-commands.log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(log.readAll()).split('\n', Qt::SkipEmptyParts);
    lines.removeAll("S1");
    lines.removeAll("S2");
    return lines;
}

// One installation with the virtual printer in its data folder, HKA model 3.
struct HkaSale {
    explicit HkaSale(const QString& empresa = {})
    {
        // nullptr makes the next library() call build a fresh virtual printer from this
        // environment's data folder, instead of reusing another test's.
        InterfazFiscal::instance().setLibrary(nullptr);
        // Every sale uses model 3 and one copy; the argument adds further EMPRESA assignments on
        // top.
        env.dm().ExecuteSQL("UPDATE EMPRESA SET IDIMPRESORA = 3, NUMCOPIAS = 1");
        if (!empresa.isEmpty())
            env.dm().ExecuteSQL("UPDATE EMPRESA SET " + empresa);
        installFiscalPrinting(model);
        model.open();
    }
    // The library is reset again so no later test uses this data folder's printer.
    ~HkaSale() { InterfazFiscal::instance().setLibrary(nullptr); }

    // Kind 1 is an invoice and 2 a credit note; every header carries one footer text.
    void header(int kind = 1, const QString& ref = {})
    {
        model.actNuevoExecute();
        Dataset& h = model.tbMovimiento;
        h.setValue("TRANSACCION", kind);
        h.setValue("IDT", "8-123-456");
        h.setValue("NOMBRECLIENTE", "CLIENTE DE PRUEBA");
        h.setValue("DOCUMENTOREF", ref);
        h.setValue("PIEPAG1", "GRACIAS POR SU COMPRA");
        model.enterLinesGrid();
    }
    void line(const char* codigo, const char* descripcion, const char* cantidad, const char* precio, int rate = 2,
              const char* descuento = "0")
    {
        model.appendLine({codigo, descripcion, cantidad, precio, rate, descuento});
    }
    void pay(int idFormaPago, const Money& valor) { model.appendPayment(idFormaPago, valor); }
    // Pays exactly the movement total, so the payment check passes.
    void payAll(int idFormaPago = 1) { pay(idFormaPago, model.tbMovimiento.money("TOTAL")); }
    QString documento() { return model.tbMovimiento.text("DOCUMENTO"); }
    QStringList sent() { return commandsSent(env.dataFolder()); }

    TestEnvironment env;
    MovimientoModel model{env.dm()};
};

// Drives ImpresoraFiscal directly with a job, for the command layouts.
struct LayoutCase : PrintContext {
    LayoutCase()
    {
        // A virtual printer in a temporary folder. Its port is opened directly, because
        // ImpresoraFiscal does not check the printer itself.
        fiscal::VirtualHkaSettings v;
        v.folder = (dir.path() + "/hka").toStdString();
        InterfazFiscal::instance().setLibrary(std::make_unique<fiscal::VirtualHkaPrinter>(v));
        InterfazFiscal::instance().library().OpenFpctrl("COM1");
        job.IDIMPRESORA = 3;
        job.header.IDTRANSACCIONINV = 1;
        job.header.IDT = "8-1";
        job.header.NOMBRECLIENTE = "C";
        job.header.VENDEDOR = "V";
        job.payments = {PrintPayment{"EFECTIVO", 1, *Money::parse("1000"), {}, "EFECTIVO", {}, 1}};
    }
    ~LayoutCase() override { InterfazFiscal::instance().setLibrary(nullptr); }
    void addLine(const QString& descripcion, const char* cantidad = "1", const char* precio = "1", int rate = 2)
    {
        PrintLine l;
        l.CANTIDAD = *Money::parse(cantidad);
        l.PRECIO = *Money::parse(precio);
        l.CODIGO = "X";
        l.DESCRIPCION = descripcion;
        l.ARANCEL = rate;
        job.lines << l;
    }
    QStringList print()
    {
        // The result is ignored; the cases read the printer's log instead.
        ImpresoraFiscal(job, *this, "VIRTUAL000001");
        return commandsSent(dir.path());
    }
    // The follow-up steps of the context do nothing, because only the commands are checked;
    // logCommand collects what the driver logs.
    void storeFiscalNumber(const QString&, const QDate&, bool) override {}
    QString actualizaEnlaces() override { return {}; }
    void setImpresionCompletada() override {}
    void finishPrintActions() override {}
    void hideWaitMessage() override {}
    void logCommand(const QString& c) override { logged << c; }

    QTemporaryDir dir;
    PrintJob job;
    QStringList logged;
};
}

TEST(HkaPrinting, WorkedInvoiceByteForByte)
{
    HkaSale sale;
    sale.header();
    sale.line("A-100", "TORNILLO", "2", "12.50");
    sale.payAll();
    sale.model.actImprimirExecute();
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    // Item: prefix ! for rate 2, price 12.50 as 0000001250, quantity 2 as 00002000. The single
    // group 1 payment gives 101, and the S1 count of zero numbers the document 1.
    EXPECT_EQ(sale.sent(), (QStringList{"jR8-123-456", "jSCLIENTE DE PRUEBA", "j1VEND: MOSTRADOR",
                                        "!000000125000002000|A-100| TORNILLO", "3", "j1GRACIAS POR SU COMPRA",
                                        "101"}));
    EXPECT_EQ(sale.documento(), "VIRTUAL000001 00000001");
    EXPECT_EQ(sale.model.tbMovimiento.integer("FLAGIMPRESO"), 1);
    EXPECT_TRUE(MovimientoModel::ImpresionCompletada);
    EXPECT_TRUE(sale.model.actNuevoEnabled());
    EXPECT_FALSE(sale.model.actImprimirEnabled());
    // The command log holds header, items, subtotal and payments; not the footer.
    EXPECT_FALSE(sale.model.Memo1().contains("j1GRACIAS POR SU COMPRA"));
    EXPECT_TRUE(sale.model.Memo1().contains("101"));
    // A new customer was added and linked.
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT NOMBRE FROM CLIENTE WHERE IDT = '8-123-456'").toString(),
              "CLIENTE DE PRUEBA");
    EXPECT_FALSE(sale.model.tbMovimiento.isNull("IDCLIENTE"));
}

// The first sale to the final consumer ("C/F") made its customer row with that buyer's name
// and address, and every later capture with the code took them: an anonymous invoice then
// carried a stranger's address.
TEST(HkaPrinting, TheFinalConsumerIsStoredAsNoOneInParticular)
{
    HkaSale sale;
    sale.model.actNuevoExecute();
    Dataset& h = sale.model.tbMovimiento;
    h.setValue("TRANSACCION", 1);
    h.setValue("IDT", "C/F");
    h.setValue("NOMBRECLIENTE", "JUAN PEREZ");
    h.setValue("DIRECCION", "AV. ALAMO 12");
    h.setValue("TELEFONO", "555-1234");
    sale.model.enterLinesGrid();
    sale.line("A-100", "TORNILLO", "1", "2.00");
    sale.payAll();
    sale.model.actImprimirExecute();
    ASSERT_EQ(sale.documento(), "VIRTUAL000001 00000001") << sale.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(h.text("NOMBRECLIENTE"), "JUAN PEREZ") << "the printed document keeps its buyer";
    // The customer row keeps a fixed name with an empty address and phone, not the buyer's.
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT NOMBRE || '|' || DIRECCION || '|' || TELEFONO FROM CLIENTE "
                                      "WHERE IDT = 'C/F'").toString(),
              "CONSUMIDOR FINAL||");

    // A new movement with the same code takes nothing from the first buyer.
    sale.model.actNuevoExecute();
    EXPECT_EQ(h.text("IDT"), "C/F");
    EXPECT_EQ(h.text("DIRECCION"), "");
    EXPECT_EQ(h.text("TELEFONO"), "");
}

TEST(HkaPrinting, WorkedCreditNoteAndItsOwnSeries)
{
    HkaSale sale;
    // The 22-character reference is shortened. The credit note has its own series, so its number
    // is also 1.
    sale.header(2, "ABC1234567890 00000153");
    sale.line("A-100", "TORNILLO", "2", "12.50");
    sale.payAll();
    sale.model.actImprimirExecute();
    // Credit note items start with d1 instead of !.
    EXPECT_EQ(sale.sent(), (QStringList{"jR8-123-456", "jSCLIENTE DE PRUEBA", "jFABC1234567890-000153",
                                        "j1VEND: MOSTRADOR", "d1000000125000002000|A-100| TORNILLO", "3",
                                        "j1GRACIAS POR SU COMPRA", "101"}));
    EXPECT_EQ(sale.documento(), "VIRTUAL000001 00000001");
}

TEST(HkaPrinting, CommandLayouts)
{
    {
        LayoutCase c;  // reference of 21 characters goes out unchanged; 22 is shortened
        c.job.header.NUMEROREFFACT = "ABCDEFGHIJKLMNOPQRSTU";
        c.addLine("X");
        EXPECT_TRUE(c.print().contains("jFABCDEFGHIJKLMNOPQRSTU"));
    }
    {
        LayoutCase c;
        c.job.header.NUMEROREFFACT = "ABCDEFGHIJKLMNOPQRSTUV";
        c.addLine("X");
        EXPECT_TRUE(c.print().contains("jFABCDEFGHIJKLM-QRSTUV"));
    }
    // 70 characters: 34 go on the item, then comment lines of 34 and 2.
    const QString seventy = QString("D").repeated(34) + QString("E").repeated(34) + "FF";
    {
        LayoutCase c;
        c.addLine(seventy);
        const QStringList sent = c.print();
        const int item = sent.indexOf("!000000010000001000|X| " + seventy.left(34));
        ASSERT_GE(item, 0);
        EXPECT_EQ(sent[item + 1], "@" + QString("E").repeated(34));
        EXPECT_EQ(sent[item + 2], "@FF");
    }
    {
        LayoutCase c;
        // Model 1 takes all 70 characters on the item.
        c.job.IDIMPRESORA = 1;
        c.addLine(seventy);
        EXPECT_TRUE(c.print().contains("!000000010000001000|X| " + seventy));
    }
    {
        LayoutCase c;  // comment-only line; quantity 0 with a price is still an item
        c.addLine("NOTA", "0", "0");
        c.addLine("X", "0", "5");
        const QStringList sent = c.print();
        EXPECT_TRUE(sent.contains("@NOTA"));
        // A quantity of 0 gives eight zeros in the quantity field.
        EXPECT_TRUE(sent.contains("!000000050000000000|X| X"));
    }
    {
        LayoutCase c;  // seven footers: six printed
        c.addLine("X");
        for (int i = 0; i < 6; ++i)
            c.job.header.PIEPAG[static_cast<size_t>(i)] = QString("PIE %1").arg(i + 1);
        // With these fields the job takes the purchase-order layout, as the expected O/C footer
        // shows.
        c.job.purchaseOrderLayout();
        c.job.marcaOrdenCompra = "ORDEN";
        c.job.RAZONSOCIAL = "ORDEN DE COMPRA S.A.";
        c.job.header.USUARIO = "OC-77";
        const QStringList sent = c.print();
        // The O/C footer takes j1 and PIE 1 to 5 take j2 to j6, so PIE 6 is dropped.
        EXPECT_TRUE(sent.contains("j1O/C.: OC-77"));
        EXPECT_TRUE(sent.contains("j6PIE 5"));
        EXPECT_FALSE(sent.join('|').contains("PIE 6"));
    }
    {
        LayoutCase c;  // three decimals
        c.job.FLAGTRESDECIMALES = 1;
        c.addLine("X", "1", "1.250");
        // 1.250 at three decimals is 1250, so the price field is 0000001250.
        EXPECT_TRUE(c.print().contains("!000000125000001000|X| X"));
    }
    {
        LayoutCase c;
        c.addLine("X", "1", "1.25");
        // 1.25 at two decimals is 125, so the price field is 0000000125.
        EXPECT_TRUE(c.print().contains("!000000012500001000|X| X"));
    }
}

TEST(HkaPrinting, SeveralPaymentsAskForWhatIsStillOwed)
{
    HkaSale sale;
    sale.header();
    sale.line("A-100", "TORNILLO", "2", "12.50");  // 25.00 + 1.75
    sale.pay(1, *Money::parse("20.00"));
    sale.pay(8, *Money::parse("6.75"));  // the discount group (4)
    sale.model.actImprimirExecute();
    const QStringList sent = sale.sent();
    ASSERT_GE(sent.size(), 2);
    // 20.00 in group 1 goes out as 201 with cents in 12 digits, and the 6.75 outside groups 1 to 3
    // goes out as 213. These are the last commands, so S2 showed nothing still owed.
    EXPECT_EQ(sent.mid(sent.size() - 2), (QStringList{"201000000002000", "213000000000675"}));
    EXPECT_EQ(sale.documento(), "VIRTUAL000001 00000001");
}

TEST(HkaPrinting, DispatchRefusesBeforeTouchingThePrinter)
{
    struct Case {
        const char* name;
        std::function<void(HkaSale&)> build;
        const char* message;
    };
    // Each case stops in the transaction window, leaving a message, the document still in process,
    // no command sent and the wait message hidden.
    const Case cases[] = {
        {"credit note without reference",
         [](HkaSale& s) {
             s.header(2);
             s.line("A", "X", "1", "5");
             s.payAll();
         },
         "ERROR: Debe colocar el documento de referencia."},
        {"zero total",
         [](HkaSale& s) {
             s.header();
             s.line("A", "X", "1", "5");
             // The two lines cancel to a total of zero.
             s.line("B", "X", "1", "-5");
         },
         "ERROR: Movimiento no puede ser con valor CERO."},
        {"no payment",
         [](HkaSale& s) {
             s.header();
             s.line("A", "X", "1", "5");
         },
         "ERROR: Debe ingresar detalle de pago."},
        {"payments short of the total",
         [](HkaSale& s) {
             s.header();
             s.line("A", "X", "1", "5");
             s.pay(1, *Money::parse("5.00"));
         },
         "ERROR: Detalle de Pago no cuadra con Total de Movimiento."},
    };
    for (const Case& c : cases) {
        HkaSale sale;
        c.build(sale);
        sale.model.actImprimirExecute();
        EXPECT_EQ(sale.env.notes.messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(sale.documento(), kEnProceso) << c.name;
        EXPECT_TRUE(sale.sent().isEmpty()) << c.name;
        EXPECT_FALSE(sale.model.waitMessageVisible());
    }
}

TEST(HkaPrinting, LinesThePrinterCannotPrintAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* cantidad;
        const char* precio;
        int rate;
        const char* descuento;
        const char* cause;
    };
    const Case cases[] = {
        {"1", "5", 5, "0", "el impuesto 5 no existe en la impresora fiscal (use los impuestos 1 a 4)"},
        {"-1", "5", 2, "0", "la cantidad -1.000 es negativa (una devolucion se emite como nota de credito)"},
        {"1", "5", 2, "100", "el descuento 100.00 % pasa de 99.99 %, el mayor que admite la impresora fiscal"},
        {"1", "5", 2, "-10", "el descuento -10.00 % es negativo"},
        {"100000", "0.01", 2, "0",
         "la cantidad 100000.000 pasa de 99999.999, la mayor que imprime la impresora fiscal"},
        // Stored before the three-decimal switch was turned off.
        {"2", "1.235", 2, "0", "el precio 1.235 tiene mas de 2 decimales, los que imprime la impresora fiscal"},
    };
    for (const Case& c : cases) {
        HkaSale sale;
        sale.header();
        sale.line("A", "X", "3", "5");
        sale.line("B", "X", c.cantidad, c.precio, c.rate, c.descuento);
        // The price as given, past the price rule, as a line stored under other settings holds it.
        sale.env.dm().ExecuteSQL("UPDATE MOVIMIENTODETALLE SET PRECIO = ? WHERE CODIGO = 'B'", {c.precio});
        // The totals follow the forced price, so the payment still matches.
        sale.model.recomputeTotals();
        sale.payAll();
        sale.model.actImprimirExecute();
        EXPECT_EQ(sale.env.notes.messages,
                  QStringList{QString("ERROR: La linea 2 (B) no se puede imprimir: %1. Corrijala y guarde de nuevo.")
                                  .arg(c.cause)});
        EXPECT_EQ(sale.documento(), kEnProceso) << c.cause;
        EXPECT_TRUE(sale.sent().isEmpty()) << c.cause;
    }
}

TEST(HkaPrinting, NoDriverAndNoRowsToPrint)
{
    {
        // IDIMPRESORA 0 selects no driver, so no number is given.
        HkaSale sale("IDIMPRESORA = 0");
        sale.header();
        sale.line("A", "X", "1", "5");
        sale.payAll();
        sale.model.actImprimirExecute();
        EXPECT_EQ(sale.env.notes.messages, QStringList{"ERROR: Sin numero de documento!"});
    }
    {
        HkaSale sale;
        sale.header();
        sale.line("A", "X", "1", "5");
        sale.payAll();
        // The seller is cleared both in the table and in the row before printing.
        sale.env.dm().ExecuteSQL("UPDATE MOVIMIENTO SET IDVENDEDOR = NULL");
        sale.model.tbMovimiento.setValue("IDVENDEDOR", QVariant());
        sale.model.actImprimirExecute();
        EXPECT_EQ(sale.env.notes.messages, QStringList{"ERROR: No se Creo el Reporte"});
    }
}

TEST(HkaPrinting, KnownCustomerByNameIsNotAddedAgain)
{
    HkaSale sale;
    // The existing customer has another IDT but the same name; the count stays 1, so no row is
    // added.
    sale.env.dm().ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL) "
                             "VALUES (5, 'OTRO', 'CLIENTE DE PRUEBA', '')");
    sale.header();
    sale.line("A", "X", "1", "5");
    sale.payAll();
    sale.model.actImprimirExecute();
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT COUNT(*) FROM CLIENTE").toInt(), 1);
    EXPECT_EQ(sale.documento(), "VIRTUAL000001 00000001");
}

TEST(HkaPrinting, FastInvoicingDropsZeroLinesAndPaysTheTotal)
{
    HkaSale sale("FLAGFACTURACIONRAPIDA = 1");
    sale.model.actNuevoExecute();
    Dataset& l = sale.model.tbMovimientoDetalle;
    // Only the row at index 1 gets a price; the expectations show that one item reaches the
    // printer and one detail row is kept.
    l.setCurrentIndex(1);
    l.edit();
    l.setValue("PRECIO", "10.00");
    l.post();
    sale.model.actImprimirExecute();
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    const QStringList sent = sale.sent();
    // The pattern matches invoice item commands by their tax prefix followed by a digit.
    EXPECT_EQ(sent.filter(QRegularExpression("^[ !\"#]\\d")).size(), 1);
    // A single payment under fast invoicing is 1 plus the form id 01.
    EXPECT_EQ(sent.last(), "101");
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTODETALLE").toInt(), 1);
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT CAST(VALOR AS VARCHAR(20)) FROM MOVIMIENTOPAGO").toString(), "10.70");
}

TEST(HkaPrinting, PaperOutMidDocumentThenTheRetryTakesTheNextNumberOnce)
{
    HkaSale sale;
    sale.header();
    sale.line("A-100", "TORNILLO", "2", "12.50");
    sale.payAll();
    auto& printer = dynamic_cast<fiscal::VirtualHkaPrinter&>(InterfazFiscal::instance().library());
    fiscal::VirtualHkaFaults paperOut;
    paperOut.failAtCommand = 6;  // after S1 and the header: the item is refused
    paperOut.failError = 1;
    printer.setFaults(paperOut);
    sale.model.actImprimirExecute();
    ASSERT_EQ(sale.env.notes.messages.size(), 1);
    EXPECT_EQ(sale.env.notes.messages[0], "ERROR: Impresion no completa.");
    // A refused item leaves the document unnumbered and printable again.
    EXPECT_EQ(sale.documento(), kEnProceso);
    EXPECT_TRUE(sale.model.actImprimirEnabled());

    printer.setFaults({});
    sale.env.notes.messages.clear();
    sale.model.actImprimirExecute();
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    // The retry gets number 1, because the printer's last number was still 0, and exactly one
    // movement holds it.
    EXPECT_EQ(sale.documento(), "VIRTUAL000001 00000001");
    EXPECT_EQ(sale.env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'VIRTUAL000001 00000001'")
                  .toInt(),
              1);
}

TEST(HkaPrinting, UserNoteIsPrintedAgainWhenTheDocumentDidNotPrint)
{
    HkaSale sale;
    sale.header();
    sale.line("A-100", "TORNILLO", "2", "12.50");
    sale.payAll();
    sale.model.lblUsuario = "PEDIDO 77";
    auto& printer = dynamic_cast<fiscal::VirtualHkaPrinter&>(InterfazFiscal::instance().library());
    fiscal::VirtualHkaFaults paperOut;
    paperOut.failAtCommand = 7;  // S1, the header with the note, then the item is refused
    paperOut.failError = 1;
    printer.setFaults(paperOut);
    sale.model.actImprimirExecute();
    ASSERT_EQ(sale.env.notes.messages, QStringList{"ERROR: Impresion no completa."});
    // The note line was sent in the failed attempt and is kept for the retry.
    EXPECT_EQ(sale.sent().filter("j2USUA: PEDIDO 77").size(), 1);
    EXPECT_EQ(sale.model.lblUsuario, "PEDIDO 77");

    printer.setFaults({});
    sale.env.notes.messages.clear();
    sale.model.actImprimirExecute();
    EXPECT_TRUE(sale.env.notes.messages.isEmpty()) << sale.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(sale.documento(), "VIRTUAL000001 00000001");
    // The retry sends the note again, and after success it is cleared.
    EXPECT_EQ(sale.sent().filter("j2USUA: PEDIDO 77").size(), 2);
    EXPECT_EQ(sale.model.lblUsuario, "") << "the note belongs to the printed document";
}

TEST(HkaPrinting, CopiesAfterTheDocument)
{
    HkaSale sale("FLAGCOPIAAUTOMATICA = 1, NUMCOPIAS = 2");
    sale.header();
    sale.line("A", "X", "1", "5");
    sale.payAll();
    sale.env.clock.totalWaitedMs = 0;
    sale.model.actImprimirExecute();
    const QStringList sent = sale.sent();
    // Copy command: RF plus number 1 in seven digits, twice.
    EXPECT_EQ(sent.mid(sent.size() - 2), (QStringList{"RF00000010000001", "RF00000010000001"}));
    // 400 ms from the four S1 waits, 4000 and 12000 ms before the two copies, and 1000 ms before
    // finishing.
    EXPECT_EQ(sale.env.clock.totalWaitedMs, 100 * 4 + 4000 + 12000 + 1000);
}

namespace {
// A printer whose status answers are rewritten on their way to the driver.
class RewrittenAnswerPrinter : public fiscal::HkaLibrary {
public:
    RewrittenAnswerPrinter(const fiscal::VirtualHkaSettings& s, std::function<QByteArray(QByteArray)> rewrite)
        : inner_(s), rewrite_(std::move(rewrite))
    {
    }
    bool OpenFpctrl(const std::string& port) override { return inner_.OpenFpctrl(port); }
    bool CloseFpctrl() override { return inner_.CloseFpctrl(); }
    bool CheckFprinter() override { return inner_.CheckFprinter(); }
    bool ReadFpStatus(int& status, int& error) override { return inner_.ReadFpStatus(status, error); }
    bool SendCmd(int& status, int& error, const std::string& c) override { return inner_.SendCmd(status, error, c); }
    bool UploadStatusCmd(int& status, int& error, const std::string& c, const std::string& file) override
    {
        // The inner printer writes the answer file first. The rewrite then replaces it with one
        // trimmed, rewritten line ending in a newline, which is what firstAnswerLine reads.
        const bool done = inner_.UploadStatusCmd(status, error, c, file);
        QFile answer(QString::fromStdString(file));
        answer.open(QIODevice::ReadOnly);
        const QByteArray rewritten = rewrite_(answer.readAll().trimmed());
        answer.close();
        answer.open(QIODevice::WriteOnly | QIODevice::Truncate);
        answer.write(rewritten + "\n");
        return done;
    }

private:
    fiscal::VirtualHkaPrinter inner_;
    std::function<QByteArray(QByteArray)> rewrite_;
};

// An invoice on a printer whose S1 answer is rewritten; returns the one message shown.
QString printWithStatusAnswer(HkaSale& sale, std::function<QByteArray(QByteArray)> rewrite)
{
    fiscal::VirtualHkaSettings v;
    v.folder = (sale.env.dataFolder() + "/hka").toStdString();
    // Replaces the library that HkaSale reset to null, so the sale prints through the rewriter.
    InterfazFiscal::instance().setLibrary(std::make_unique<RewrittenAnswerPrinter>(v, std::move(rewrite)));
    sale.header();
    sale.line("A", "X", "1", "5");
    sale.payAll();
    sale.model.actImprimirExecute();
    return sale.env.notes.messages.value(0);
}
}

TEST(HkaPrinting, ShortStatusAnswerGivesNoNumber)
{
    HkaSale sale;
    // 100 characters is short of the 128 that S1 needs, so LeerS1 marks the answer invalid.
    const QString message = printWithStatusAnswer(sale, [](QByteArray a) { return a.left(100); });
    EXPECT_TRUE(message.startsWith("ERROR: La impresora fiscal devolvio un estado incompleto")) << message.toStdString();
    EXPECT_EQ(sale.documento(), kEnProceso);
    // Nothing but S1 was sent, and commandsSent drops S1.
    EXPECT_TRUE(sale.sent().isEmpty());
}

TEST(HkaPrinting, LastNumberThatIsNotANumberGivesNoNumber)
{
    for (const char* lastInvoice : {"0000000A", "        "}) {
        HkaSale sale;
        const QString message = printWithStatusAnswer(sale, [lastInvoice](QByteArray a) {
            // Only S1 answers are changed: the eight characters at position 21 are replaced with a
            // value that is not a number.
            return a.startsWith("S1") ? a.replace(21, 8, lastInvoice) : a;
        });
        EXPECT_TRUE(message.startsWith("ERROR: La impresora fiscal devolvio un estado que no se puede leer"))
            << message.toStdString();
        // The conversion's text carries the bad field, so the shown message contains it.
        EXPECT_TRUE(message.contains(lastInvoice)) << message.toStdString();
        EXPECT_EQ(sale.documento(), kEnProceso);
        EXPECT_TRUE(sale.sent().isEmpty()) << sale.sent().join('|').toStdString();
    }
}

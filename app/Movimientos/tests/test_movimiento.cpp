// The transaction model: capture, rules, totals and the "EN PROCESO" life cycle.
#include "MovimientoModel.h"
#include "Settings.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
// Fixture that owns one test environment and one transaction model on it, with shortcuts for
// starting an invoice, typing lines and reading totals. env is declared before model on purpose:
// members are built in declaration order, so model receives env.dm() from an environment that
// already exists.
struct Capture {
    // empresaSettings is an SQL assignment list such as "FLAGTRESDECIMALES = 1, IDIMPRESORA = 3".
    // It is applied to EMPRESA before open(), so the model opens with those company flags. An
    // empty string leaves the company row untouched.
    explicit Capture(const QString& empresaSettings = {})
    {
        if (!empresaSettings.isEmpty())
            env.dm().ExecuteSQL("UPDATE EMPRESA SET " + empresaSettings);
        model.open();
    }

    // A new invoice with its header stored, ready for lines.
    void newInvoice(const QString& nombre = "CLIENTE DE PRUEBA")
    {
        // enterLinesGrid refuses a header without TRANSACCION and NOMBRECLIENTE, so both are set
        // before it. Kind 1 is the invoice kind used throughout these tests.
        model.actNuevoExecute();
        model.tbMovimiento.setValue("TRANSACCION", 1);
        model.tbMovimiento.setValue("NOMBRECLIENTE", nombre);
        model.enterLinesGrid();
    }

    // Appends and posts one detail line. The defaults are tax rate 2 and no discount; refusals
    // surface as EAbort with a note in env.notes.
    void line(const char* codigo, const char* cantidad, const char* precio, int idArancel = 2,
              const char* descuento = "0")
    {
        model.appendLine({codigo, "ARTICULO", cantidad, precio, idArancel, descuento});
    }

    // Formats a header money field with two decimals, so the expected values are written as text
    // such as "7.14".
    QString total(const char* field) { return model.tbMovimiento.money(field).toString(2); }
    // Runs a scalar query and reads it as an int, which is how stored row counts are checked.
    int count(const QString& sql) { return env.dm().FastQuery(sql).toInt(); }

    TestEnvironment env;
    MovimientoModel model{env.dm()};
};
}

// On an empty database the first header gets IDMOVIMIENTO 1, the pending document mark and the
// "C/F" customer id, with no kind yet. While it is unsaved, New is disabled, and Print and Cancel
// are enabled.
TEST(Movimiento, NewHeaderDefaultsAndStoringItWhenEnteringTheLines)
{
    Capture c;
    c.model.actNuevoExecute();
    Dataset& h = c.model.tbMovimiento;
    EXPECT_EQ(h.integer("IDMOVIMIENTO"), 1);
    EXPECT_EQ(h.text("DOCUMENTO"), kEnProceso);
    EXPECT_EQ(h.text("IDT"), "C/F");
    EXPECT_EQ(h.integer("IDVENDEDOR"), 0);
    EXPECT_TRUE(h.isNull("TRANSACCION"));
    EXPECT_FALSE(c.model.actNuevoEnabled());
    EXPECT_TRUE(c.model.actImprimirEnabled() && c.model.actCancelarEnabled());

    // The kind and the name are required before the header is stored.
    try {
        // Neither field is set yet, so the missing kind is reported first, which shows that the
        // kind is checked before the name.
        c.model.enterLinesGrid();
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Debe ingresar un valor en el campo Transaccion.");
    }
    h.setValue("TRANSACCION", 1);
    // With the kind set but no name, the header is still refused.
    EXPECT_THROW(c.model.enterLinesGrid(), AppError);
    h.setValue("NOMBRECLIENTE", "JUAN");
    // This call stores the header. It stays in Edit, exactly one EN PROCESO row now exists, and a
    // detail row is opened in Insert with tax rate 2 already filled.
    c.model.enterLinesGrid();
    EXPECT_EQ(h.state(), Dataset::State::Edit);
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'EN PROCESO'"), 1);
    EXPECT_EQ(c.model.tbMovimientoDetalle.state(), Dataset::State::Insert);
    EXPECT_EQ(c.model.tbMovimientoDetalle.integer("IDARANCEL"), 2);
}

TEST(Movimiento, QuickInvoicingStoresTheSaleAtOnce)
{
    // With quick invoicing on, New alone stores a complete sale for the end consumer: the header
    // is in Edit, there is one cash payment (form 1) of value 0, and there are three lines priced
    // 0 with quantity 1.
    Capture c("FLAGFACTURACIONRAPIDA = 1");
    c.model.actNuevoExecute();
    EXPECT_EQ(c.model.tbMovimiento.text("IDT"), "C/F");
    EXPECT_EQ(c.model.tbMovimiento.text("NOMBRECLIENTE"), "Consumidor Final");
    EXPECT_EQ(c.model.tbMovimiento.state(), Dataset::State::Edit);
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTOPAGO WHERE IDFORMAPAGO = 1 AND VALOR = 0"), 1);
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE PRECIO = 0 AND CANTIDAD = 1"), 3);
    Dataset& lines = c.model.tbMovimientoDetalle;
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.currentIndex(), 0);
    // The cursor starts on the first line, so one next() reaches the second line, "B".
    lines.next();
    EXPECT_EQ(lines.text("CODIGO"), "B");
    lines.edit();
    // Two decimals apply here, so 10.005 is stored as 10.0100, since the first dropped digit is 5.
    // The header total of 10.71 is that 10.01 price plus 0.70 of tax.
    lines.setValue("PRECIO", "10.005");
    lines.post();
    EXPECT_EQ(c.env.dm().FastQuery("SELECT CAST(PRECIO AS VARCHAR(20)) FROM MOVIMIENTODETALLE WHERE CODIGO = 'B'"),
              "10.0100");
    EXPECT_EQ(c.total("TOTAL"), "10.71");
    // A second payment is refused silently.
    EXPECT_THROW(c.model.tbMovimientoPago.append(), EAbort);
}

// Each case opens its own fixture, because the decimal flag and the printer are company settings
// read at open. Three decimals keep 1.2345 as 1.2350, while two decimals cut it to 1.2300 because
// the first dropped digit is 4. Only that one digit counts: with two decimals, 0.1249 becomes
// 0.12, not 0.13, which is what rounding first to 0.125 would give.
TEST(Movimiento, PricesAreRoundedByTheFirstDroppedDigit)
{
    struct Case {
        bool tresDecimales;
        const char* typed;
        const char* stored;
        // The default printer 3 keeps three decimals when the flag asks for them.
        int idImpresora = 3;
    };
    const Case cases[] = {{true, "1.2345", "1.2350"}, {false, "1.2345", "1.2300"}, {false, "10.005", "10.0100"},
                          {true, "0.1249", "0.1250"}, {false, "0.1249", "0.1200"},
                          // The spooler and Bematech printers print two decimals: the price keeps what they print.
                          {true, "1.235", "1.2400", 5}, {true, "1.235", "1.2400", 13}, {true, "1.235", "1.2400", 14},
                          {true, "1.235", "1.2350", 1}, {true, "1.235", "1.2350", 0}};
    for (const Case& k : cases) {
        Capture c(QString("FLAGTRESDECIMALES = %1, IDIMPRESORA = %2").arg(k.tresDecimales ? 1 : 0).arg(k.idImpresora));
        c.newInvoice();
        c.model.tbMovimientoDetalle.setValue("PRECIO", k.typed);
        // The typed text and the printer id are streamed into the failure message, so a failing
        // row can be identified.
        EXPECT_EQ(c.model.tbMovimientoDetalle.money("PRECIO").toString(), k.stored) << k.typed << " " << k.idImpresora;
    }
}

// Each case opens a new invoice, so the line being checked is always the first one. A refused line
// raises EAbort, leaves exactly one note, keeps the row in Insert so it can be corrected, and
// stores nothing.
TEST(Movimiento, FirstLineChecks)
{
    struct Case {
        const char* cantidad;
        const char* precio;
        const char* descuento;
        const char* message;
    };
    const Case cases[] = {
        {"0", "5", "0", "ERROR: La primer linea no puede ser un comentario."},
        {"-1", "5", "0", "ERROR: Cantidad Invalida."},
        {"1", "-5", "0", "ERROR: Precio Invalida."},
        {"1", "5", "-10", "ERROR: Descuento Invalida."},
    };
    for (const Case& k : cases) {
        Capture c;
        c.newInvoice();
        EXPECT_THROW(c.line("X", k.cantidad, k.precio, 2, k.descuento), EAbort);
        EXPECT_EQ(c.env.notes.messages, QStringList{k.message});
        EXPECT_EQ(c.model.tbMovimientoDetalle.state(), Dataset::State::Insert);
        EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 0);
    }
    // The same lines are accepted once the transaction has a first line.
    Capture c;
    c.newInvoice();
    // Once line A is stored, a zero-quantity comment line and a negative-quantity return line are
    // accepted without any note.
    c.line("A", "1", "5");
    c.line("COMENTARIO", "0", "0");
    c.line("DEVUELTO", "-1", "5");
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 3);
    EXPECT_TRUE(c.env.notes.messages.isEmpty());
}

// Tax rate 2 adds 7% and rate 1 adds nothing. A and B give 2.00 × 0.07 = 0.14 of tax, and C adds
// 5.00 untaxed, so the subtotal is 7.00 and the total 7.14.
TEST(Movimiento, TotalsByTaxRate)
{
    Capture c;
    c.newInvoice();
    c.line("A", "1", "1.00", 2);
    c.line("B", "1", "1.00", 2);
    c.line("C", "1", "5.00", 1);
    EXPECT_EQ(c.total("SUBTOTAL"), "7.00");
    EXPECT_EQ(c.total("IMPUESTO"), "0.14");
    EXPECT_EQ(c.total("TOTAL"), "7.14");
    // Line D is 3 × 9.99 = 29.97, less 10% = 26.973, which is kept at 26.97 on the line. The
    // header then adds line subtotals: 7.00 + 26.97 = 33.97.
    c.line("D", "3", "9.99", 1, "10");
    EXPECT_EQ(c.model.tbMovimientoDetalle.money("SUBTOTAL").toString(2), "26.97");
    EXPECT_EQ(c.total("SUBTOTAL"), "33.97");
    // remove() deletes the current line, D, so the header goes back to 7.14. This shows that
    // totals are recomputed on deletion as well as on insertion.
    c.model.tbMovimientoDetalle.remove();
    EXPECT_EQ(c.total("TOTAL"), "7.14");
}

TEST(Movimiento, TwoKindsInCaptureKeepTheirOwnTotals)
{
    Capture c;
    c.newInvoice();
    c.line("A", "1", "100.00", 1);
    // A credit note captured by another desk at the same time.
    c.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                          "IDVENDEDOR) VALUES (50, CURRENT_DATE, 2, 'EN PROCESO', 'X', 0)");
    c.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTODETALLE (IDMOVIMIENTO, IDMOVIMIENTODETALLE, DESCRIPCION, CANTIDAD, "
                          "IDARANCEL, PRECIO, DESCUENTO, ARANCEL) VALUES (50, 999, 'X', 1, 1, 40, 0, 0)");
    c.line("B", "1", "1.00", 1);
    EXPECT_EQ(c.total("TOTAL"), "101.00");
}

// Cash with change: the amount is the total and the remark tells the change. Less than the
// total received pays only that much (it used to be stored as the whole total, so the next
// Enter printed a document paid short); the rest is another payment.
TEST(Movimiento, CashPaymentWithChange)
{
    struct Case {
        const char* received;
        const char* remark;
        const char* valor;
    };
    // The line total is 8.50 at rate 1. Receiving 10 pays 8.50 and notes 1.50 of change. Receiving
    // exactly 8.50 notes 0.00 of change. Receiving 2 stores a 2.00 payment with 0.00 change, so
    // paidInFull() is false.
    for (const Case& k : {Case{"10", "RECIBIDO:  10.00.  VUELTO:  1.50", "8.50"},
                          Case{"8.50", "RECIBIDO:  8.50.  VUELTO:  0.00", "8.50"},
                          Case{"2", "RECIBIDO:  2.00.  VUELTO:  0.00", "2.00"}}) {
        SCOPED_TRACE(k.received);
        Capture c("FLAGVUELDO = 1");
        c.newInvoice();
        c.line("A", "1", "8.50", 1);
        c.model.enterPaymentsGrid();
        // inputAnswers must be queued before the form of payment is chosen, because choosing cash
        // with change enabled prompts for the amount received and consumes the answer.
        c.env.notes.inputAnswers = {QString(k.received)};
        c.model.tbMovimientoPago.setValue("IDFORMAPAGO", 1);
        // The payment is already posted once the form is chosen, so it is read back from
        // MOVIMIENTOPAGO and not from the edit buffer.
        EXPECT_EQ(c.model.tbMovimientoPago.state(), Dataset::State::Browse);
        EXPECT_EQ(c.env.dm().FastQuery("SELECT OBSERVACION FROM MOVIMIENTOPAGO").toString(), k.remark);
        EXPECT_EQ(c.env.dm().FastQuery("SELECT CAST(VALOR AS VARCHAR(20)) FROM MOVIMIENTOPAGO").toString(), k.valor);
        EXPECT_EQ(c.model.paidInFull(), QString(k.valor) == "8.50");
    }
}

TEST(Movimiento, PaymentsAreRoundedAndMustBePositive)
{
    Capture c;
    c.newInvoice();
    c.line("A", "1", "8.50", 1);
    c.model.enterPaymentsGrid();
    Dataset& p = c.model.tbMovimientoPago;
    // Form 2 is not cash, so no amount is asked for, and posting with no VALOR is refused with the
    // zero-or-negative message.
    p.setValue("IDFORMAPAGO", 2);
    EXPECT_THROW(p.post(), EAbort);
    EXPECT_EQ(c.env.notes.messages, QStringList{"ERROR: Valor no puede ser menor o igual que cero."});
    // Payments keep two decimals: 8.495 is stored as 8.50, since the first dropped digit is 5.
    p.setValue("VALOR", "8.495");
    p.post();
    EXPECT_EQ(p.money("VALOR").toString(2), "8.50");
}

TEST(Movimiento, ReferenceFieldsFollowTheKind)
{
    Capture c;
    c.model.actNuevoExecute();
    Dataset& h = c.model.tbMovimiento;
    // Kind 2 takes reference fields and kind 1 does not. Changing the kind clears the reference
    // value left from before, and returning to kind 1 also sets FECHAREF to today and disables the
    // fields.
    h.setValue("DOCUMENTOREF", "ABC");
    h.setValue("TRANSACCION", 2);
    EXPECT_EQ(h.text("DOCUMENTOREF"), "");
    EXPECT_TRUE(c.model.referenceFieldsEnabled());
    h.setValue("SERIEREF", "XYZ");
    h.setValue("TRANSACCION", 1);
    EXPECT_EQ(h.text("SERIEREF"), "");
    EXPECT_EQ(h.value("FECHAREF").toDate(), c.env.clock.today());
    EXPECT_FALSE(c.model.referenceFieldsEnabled());
}

TEST(Movimiento, CustomerCodeFillsTheNameAndQuotesAreHarmless)
{
    Capture c;
    // The doubled quote in the SQL literal stores a customer id that contains one quote and a
    // statement-like tail. Its RAZONSOCIAL is blank spaces and its DIRECCION is NULL.
    c.env.dm().ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, DIRECCION) "
                          "VALUES (1, '8-1''; DROP TABLE CLIENTE; --', 'PEDRO', '  ', NULL)");
    c.model.actNuevoExecute();
    Dataset& h = c.model.tbMovimiento;
    // Typing that exact id finds the customer and copies NOMBRE. The NULL address comes through as
    // an empty text.
    h.setValue("IDT", "8-1'; DROP TABLE CLIENTE; --");
    EXPECT_EQ(h.text("NOMBRECLIENTE"), "PEDRO");
    EXPECT_EQ(h.text("DIRECCION"), "");
    // An emptied id only falls back to "C/F" when the field is left. The CLIENTE count of 1
    // afterwards shows that the lookup text was matched as a value.
    h.setValue("IDT", "");
    c.model.leaveField(MovimientoModel::Field::Idt);
    EXPECT_EQ(h.text("IDT"), "C/F");
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM CLIENTE"), 1);
}

TEST(Movimiento, DuplicateLinkIsRefused)
{
    Capture c;
    // ENLACE QB-77 already belongs to document 1. Any other link value such as QB-1 is accepted,
    // but QB-77 is refused with EAbort and a note, and the earlier value stays in the field.
    c.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                          "IDVENDEDOR, ENLACE) VALUES (1, CURRENT_DATE, 1, 'S 00000001', 'X', 0, 'QB-77')");
    c.model.actNuevoExecute();
    c.model.tbMovimiento.setValue("ENLACE", "QB-1");
    EXPECT_THROW(c.model.tbMovimiento.setValue("ENLACE", "QB-77"), EAbort);
    EXPECT_EQ(c.env.notes.messages, QStringList{"Error: Documento ya importado"});
    EXPECT_EQ(c.model.tbMovimiento.text("ENLACE"), "QB-1");
}

// Seeds three headers for this desk: an EN PROCESO row 1 whose id is below the printed row 2, the
// printed row 2, and an EN PROCESO row 3 with one line of 2 × 10.00 at rate 2.
TEST(Movimiento, OpeningCleansUpOlderCapturesAndResumesTheLastOne)
{
    TestEnvironment env;
    const QString insert = "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                           "IDVENDEDOR, TOTAL, PUESTO) VALUES (?, CURRENT_DATE, ?, ?, 'X', 0, 0, ?)";
    const QString desk = settings().desk();
    env.dm().ExecuteSQL(insert, {1, 2, "EN PROCESO", desk});  // stale, below printed ones
    env.dm().ExecuteSQL(insert, {2, 1, "S 00000001", desk});
    env.dm().ExecuteSQL(insert, {3, 1, "EN PROCESO", desk});
    env.dm().ExecuteSQL("INSERT INTO MOVIMIENTODETALLE (IDMOVIMIENTO, IDMOVIMIENTODETALLE, DESCRIPCION, CANTIDAD, "
                        "IDARANCEL, PRECIO, DESCUENTO, ARANCEL) VALUES (3, 1, 'X', 2, 2, 10, 0, 0)");
    MovimientoModel model(env.dm());
    // Opening deletes row 1, leaving two headers, and resumes row 3 in Edit. Its total is
    // recomputed as 20.00 × 1.07 = 21.40. A resumed capture disables New and reference fields and
    // leaves Cancel enabled.
    model.open();
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO").toInt(), 2);
    EXPECT_EQ(model.tbMovimiento.integer("IDMOVIMIENTO"), 3);
    EXPECT_EQ(model.tbMovimiento.state(), Dataset::State::Edit);
    EXPECT_EQ(model.tbMovimiento.money("TOTAL").toString(2), "21.40");
    EXPECT_FALSE(model.referenceFieldsEnabled()) << "a resumed invoice takes no reference";
    EXPECT_FALSE(model.actNuevoEnabled());
    EXPECT_TRUE(model.actCancelarEnabled());

    // Cancelling removes the resumed capture's lines and moves to this desk's last printed
    // document, row 2, after which New is enabled again.
    model.actCancelarExecute();
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTODETALLE").toInt(), 0);
    EXPECT_EQ(model.tbMovimiento.integer("IDMOVIMIENTO"), 2);
    EXPECT_TRUE(model.actNuevoEnabled());
}

// Cleanup and resuming are limited to rows whose PUESTO is this desk. Row 1 of CAJA 2 survives
// even though its id is below a printed row, and row 3 is newer than everything but is not
// resumed. The model opens on row 2 in Browsing.
TEST(Movimiento, AnotherDesksCapturesAreNeitherCleanedUpNorResumedNorEdited)
{
    TestEnvironment env;
    const QString insert = "INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                           "IDVENDEDOR, PUESTO) VALUES (?, CURRENT_DATE, 1, ?, 'X', 0, ?)";
    env.dm().ExecuteSQL(insert, {1, "EN PROCESO", "CAJA 2"});
    env.dm().ExecuteSQL(insert, {2, "S 00000001", settings().desk()});
    env.dm().ExecuteSQL(insert, {3, "EN PROCESO", "CAJA 3"});  // the newest header of all
    MovimientoModel model(env.dm());
    model.open();
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO").toInt(), 3);
    EXPECT_EQ(model.tbMovimiento.integer("IDMOVIMIENTO"), 2);  // this desk's last document
    EXPECT_EQ(model.state(), MovimientoModel::State::Browsing);
    EXPECT_TRUE(model.actNuevoEnabled());

    // Looked up, another desk's capture is shown but stays that desk's.
    ASSERT_TRUE(model.gotoMovimiento(3));
    EXPECT_THROW(model.tbMovimiento.edit(), EAbort);
    EXPECT_THROW(model.tbMovimientoDetalle.append(), EAbort);
    model.actCancelarExecute();
    EXPECT_EQ(env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'EN PROCESO'").toInt(), 2);

    // This desk captures an invoice of its own at the same time.
    model.actNuevoExecute();
    model.tbMovimiento.setValue("TRANSACCION", 1);
    model.tbMovimiento.setValue("NOMBRECLIENTE", "JUAN");
    model.enterLinesGrid();
    EXPECT_EQ(env.dm().FastQuery("SELECT PUESTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = 4").toString(), settings().desk());
}

TEST(Movimiento, ResumingWaitsForAReadyPrinter)
{
    TestEnvironment env;
    env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                        "IDVENDEDOR, PUESTO) VALUES (1, CURRENT_DATE, 1, 'EN PROCESO', 'X', 0, ?)",
                        {settings().desk()});
    MovimientoModel model(env.dm());
    // verificarImpresora is a hook that replaces the real printer check. Returning a non-empty
    // text reports the printer as not ready.
    model.verificarImpresora = [](int) { return QString("Fin de la entrega del papel."); };
    // The pending capture is found, but it is not resumed: the header stays in Browse and New
    // stays disabled. Two notes are left, and the first is the printer's own text.
    model.open();
    EXPECT_EQ(model.tbMovimiento.state(), Dataset::State::Browse);
    EXPECT_FALSE(model.actNuevoEnabled());
    ASSERT_EQ(env.notes.messages.size(), 2);
    EXPECT_EQ(env.notes.messages[0], "Fin de la entrega del papel.");
}

TEST(Movimiento, PrintedTransactionsAreReadOnly)
{
    Capture c;
    // Document 9 has a number in place of the pending mark, so it counts as printed. Editing the
    // header, adding a line and adding a payment are all refused with EAbort, and only one note is
    // left.
    c.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                          "IDVENDEDOR) VALUES (9, CURRENT_DATE, 1, 'S 00000009', 'X', 0)");
    ASSERT_TRUE(c.model.gotoMovimiento(9));
    EXPECT_THROW(c.model.tbMovimiento.edit(), EAbort);
    EXPECT_EQ(c.env.notes.messages, QStringList{QString::fromUtf8("¡Operación no permitida!")});
    EXPECT_THROW(c.model.tbMovimientoDetalle.append(), EAbort);
    EXPECT_THROW(c.model.tbMovimientoPago.append(), EAbort);
}

// Invalid numbers and a price above the column's range throw AppError when they are set. Overlong
// texts are cut to the field length instead, and nothing is stored while the line has not been
// posted.
TEST(Movimiento, BadInputIsRefusedOrCut)
{
    Capture c;
    c.newInvoice();
    Dataset& l = c.model.tbMovimientoDetalle;
    EXPECT_THROW(l.setValue("CANTIDAD", "dos"), AppError);
    EXPECT_THROW(l.setValue("PRECIO", "99999999"), AppError);
    l.setValue("DESCRIPCION", QString(5000, 'x'));
    EXPECT_EQ(l.text("DESCRIPCION").size(), 1000);
    c.model.tbMovimiento.setValue("NOMBRECLIENTE", QString(500, 'n'));
    EXPECT_EQ(c.model.tbMovimiento.text("NOMBRECLIENTE").size(), 100);
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 0);
}

TEST(Movimiento, SecondCaptureOfTheSameKindIsExplained)
{
    // Row 70 is an invoice of this desk already in capture. A second capture of the same kind is
    // refused when the header would be stored, and the new header stays in Insert, so the user can
    // change its kind.
    Capture c;
    // Another window (or the print service) of this desk has an invoice in capture.
    c.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, NOMBRECLIENTE, "
                          "IDVENDEDOR, PUESTO) VALUES (70, CURRENT_DATE, 1, 'EN PROCESO', 'OTRA VENTANA', 0, ?)",
                          {settings().desk()});
    c.model.actNuevoExecute();
    c.model.tbMovimiento.setValue("TRANSACCION", 1);
    c.model.tbMovimiento.setValue("NOMBRECLIENTE", "JUAN");
    try {
        c.model.enterLinesGrid();
        FAIL();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Ya hay una transaccion de este tipo en proceso")) << e.message().toStdString();
    }
    EXPECT_EQ(c.model.tbMovimiento.state(), Dataset::State::Insert);
    // A credit note may be captured meanwhile.
    c.model.tbMovimiento.setValue("TRANSACCION", 2);
    c.model.enterLinesGrid();
    EXPECT_EQ(c.model.tbMovimiento.state(), Dataset::State::Edit);
}

TEST(Movimiento, EveryAmountTheColumnsAllowIsStored)
{
    // Each amount, up to the largest two-decimal value in the columns, must come back unchanged as
    // the line total, the payment and the stored header total. The header is posted explicitly so
    // that TOTAL reaches the database.
    for (const char* amount : {"214748.36", "214748.37", "250000.00", "999999.99"}) {
        Capture c;
        c.newInvoice();
        c.line("A", "1", amount, 1);
        EXPECT_EQ(c.total("TOTAL"), amount);
        c.model.appendPayment(1, c.model.tbMovimiento.money("TOTAL"));
        EXPECT_EQ(c.env.dm().FastQuery("SELECT CAST(VALOR AS VARCHAR(20)) FROM MOVIMIENTOPAGO").toString(), amount);
        c.model.tbMovimiento.post();
        EXPECT_EQ(c.env.dm().FastQuery("SELECT CAST(TOTAL AS VARCHAR(20)) FROM MOVIMIENTO").toString(), amount);
    }
    Capture c;
    c.newInvoice();
    // Ten units at the top price give 9,999,999.90, which is still within one document. A single
    // payment of 1,000,000.00 is stored whole.
    c.line("A", "10", "999999.99", 1);
    EXPECT_EQ(c.total("TOTAL"), "9999999.90");
    c.model.appendPayment(1, Money::fromInt(1000000));
    EXPECT_EQ(c.env.dm().FastQuery("SELECT CAST(VALOR AS VARCHAR(20)) FROM MOVIMIENTOPAGO").toString(), "1000000.00");
}

TEST(Movimiento, ALineBeyondWhatTheDocumentHoldsIsRefusedByName)
{
    Capture c;
    c.newInvoice();
    c.line("A", "1", "1.00", 2);
    // 100 × 999,999.99 = 99,999,999.00, plus 7% = 106,999,998.93. Added to the 1.07 already
    // stored, that gives 107,000,000.00, which is over the 9,999,999.99 limit, so the line is
    // refused by its number and its code, and the total and line count stay unchanged.
    EXPECT_THROW(c.line("GRANDE", "100", "999999.99", 2), EAbort);
    ASSERT_EQ(c.env.notes.messages.size(), 1);
    EXPECT_EQ(c.env.notes.messages[0], "ERROR: La linea 2 (GRANDE) lleva el total del documento a 107,000,000.00; "
                                       "un documento admite hasta 9,999,999.99.");
    EXPECT_EQ(c.total("TOTAL"), "1.07");
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1);
    // A quantity no amount can hold is refused the same way, and the grid shows no SubTotal for it.
    Dataset& l = c.model.tbMovimientoDetalle;
    l.setValue("CODIGO", "ENORME");
    l.setValue("DESCRIPCION", "ENORME");
    // A sixteen-digit quantity is refused as it is typed. An eleven-digit quantity is accepted as
    // text, but then its subtotal cannot be computed, so SUBTOTAL stays null and posting is
    // refused with its own message.
    EXPECT_THROW(l.setValue("CANTIDAD", "9999999999999999"), AppError);
    l.setValue("CANTIDAD", "99999999999");
    l.setValue("PRECIO", "999999.99");
    EXPECT_TRUE(l.value("SUBTOTAL").isNull());
    EXPECT_THROW(l.post(), EAbort);
    EXPECT_TRUE(c.env.notes.messages.last().contains("un importe que no se puede calcular"));
}

TEST(Movimiento, GridSubTotalsAddUpToTheHeader)
{
    Capture c;
    c.newInvoice();
    // A fixed-seed linear congruential generator makes the 60 lines the same on every run. The
    // uint32_t state wraps modulo 2^32, and after >> 8 the value fits below 2^24, so the cast
    // gives a non-negative int before the modulo.
    Money sum;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) { return static_cast<int>((seed = seed * 1103515245 + 12345) >> 8) % range; };
    for (int i = 0; i < 60; ++i) {
        // Prices run 0.00–199.99, quantities run 0.000–19.999 with three decimals, and discounts
        // are 0, 5, 10 or 15. After each append, the header SUBTOTAL must equal the running sum of
        // the line subtotals exactly, with no rounding drift.
        const QString precio = QString("%1.%2").arg(next(200)).arg(next(100), 2, 10, QChar('0'));
        const QString cantidad = QString("%1.%2").arg(next(20)).arg(next(1000), 3, 10, QChar('0'));
        const QString descuento = QString::number(next(4) * 5);
        c.model.appendLine({"P" + QString::number(i), "ARTICULO", cantidad, precio, 1, descuento});
        sum += c.model.tbMovimientoDetalle.money("SUBTOTAL");
        ASSERT_EQ(c.model.tbMovimiento.money("SUBTOTAL"), sum) << precio.toStdString() << " x "
                                                               << cantidad.toStdString() << " less " << descuento.toStdString();
    }
}

TEST(Movimiento, APriceWithTooManyDecimalsSaysHowManyItTakes)
{
    Capture c;
    c.newInvoice();
    try {
        // Five decimals are refused, and the message names the four decimals that a price can
        // take.
        c.model.tbMovimientoDetalle.setValue("PRECIO", "1.23456");
        FAIL();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("admite hasta 4 decimales")) << e.message().toStdString();
    }
}

TEST(Movimiento, EnterTypesOnlyWhatALineOrPaymentStillNeeds)
{
    Capture c;
    // Product P1 supplies the description, a price of 1.25 and tax rate 2, so a line that uses it
    // needs only a quantity.
    c.env.dm().ExecuteSQL("INSERT INTO PRODUCTO (IDPRODUCTO, CODIGO, DESCRIPCION, PRECIO, IDARANCEL, IDAGRUPADOR, "
                          "IDSUBAGRUPADOR) VALUES (1, 'P1', 'TORNILLO', 1.25, 2, 0, 0)");
    c.newInvoice();
    using G = MovimientoModel::Grid;
    MovimientoModel& m = c.model;
    EXPECT_TRUE(m.currentRowBlank(G::Lines));
    try {
        // FieldError carries the field name along with a message that uses the field's caption, so
        // the window can put the cursor back on that cell.
        m.tbMovimientoDetalle.setValue("CANTIDAD", "dos");
        ADD_FAILURE();
    } catch (const FieldError& e) {
        EXPECT_EQ(e.message(), "'dos' no es un numero valido para el campo Cantidad.");  // its caption
        EXPECT_EQ(e.field(), "CANTIDAD");
    }
    m.tbMovimientoDetalle.setValue("CODIGO", "P1");
    EXPECT_FALSE(m.currentRowBlank(G::Lines));
    EXPECT_EQ(m.nextEnterField(G::Lines, "CODIGO"), "CANTIDAD");  // the product gave the rest
    EXPECT_EQ(m.nextEnterField(G::Lines, "CANTIDAD"), "");
    EXPECT_EQ(m.nextEnterField(G::Lines, "PRECIO"), "");
    // An unknown code leaves a note and turns the row into a free line, where Enter goes through
    // description, price and discount.
    m.tbMovimientoDetalle.setValue("CODIGO", "LIBRE");  // a free line: every cell
    EXPECT_TRUE(c.env.notes.messages.join('|').contains("LIBRE no existe"));
    EXPECT_EQ(m.nextEnterField(G::Lines, "CODIGO"), "DESCRIPCION");
    EXPECT_EQ(m.nextEnterField(G::Lines, "PRECIO"), "DESCUENTO");
    EXPECT_EQ(m.nextEnterField(G::Lines, "DESCUENTO"), "");

    // Leaving keeps a typed line even when it is refused; it stays to be corrected.
    EXPECT_THROW(m.leaveGrid(G::Lines), EAbort);
    EXPECT_EQ(m.tbMovimientoDetalle.state(), Dataset::State::Insert);
    EXPECT_EQ(m.tbMovimientoDetalle.text("CODIGO"), "LIBRE");
    m.tbMovimientoDetalle.setValue("CODIGO", "P1");
    m.tbMovimientoDetalle.setValue("CANTIDAD", 2);
    // finishRow posts the line and opens a fresh blank one. leaveGrid then drops that blank row,
    // which leaves one stored line.
    EXPECT_TRUE(m.finishRow(G::Lines));
    EXPECT_TRUE(m.currentRowBlank(G::Lines));
    m.leaveGrid(G::Lines);  // the new empty line is dropped
    EXPECT_EQ(c.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1);
    EXPECT_EQ(m.tbMovimientoDetalle.recordCount(), 1);

    m.enterPaymentsGrid();
    EXPECT_EQ(m.nextEnterField(G::Payments, "IDFORMAPAGO"), "VALOR");
    m.tbMovimientoPago.setValue("IDFORMAPAGO", 1);
    m.tbMovimientoPago.setValue("VALOR", "1.00");
    // The total is 2 × 1.25 = 2.50, plus 7% = 2.675, which is 2.68. finishRow returns true while
    // part of it is unpaid (1.00) and false once 1.00 + 1.68 covers it.
    EXPECT_TRUE(m.finishRow(G::Payments)) << "1.00 of 2.68 paid: another payment follows";
    m.tbMovimientoPago.setValue("IDFORMAPAGO", 2);
    m.tbMovimientoPago.setValue("VALOR", "1.68");
    EXPECT_FALSE(m.finishRow(G::Payments)) << "paid in full";
}

TEST(Movimiento, ClosingAsksAndKeepsTheCaptureForLater)
{
    Capture c;
    // closeQuestion is empty while browsing. It warns of loss while the header is unsaved, and
    // says the capture will be resumed once the header is stored.
    EXPECT_EQ(c.model.closeQuestion(), "");
    c.model.actNuevoExecute();
    EXPECT_TRUE(c.model.closeQuestion().contains("se perdera"));
    c.model.tbMovimiento.setValue("TRANSACCION", 1);
    c.model.tbMovimiento.setValue("NOMBRECLIENTE", "JUAN");
    c.model.enterLinesGrid();
    c.model.tbMovimiento.setValue("DIRECCION", "CALLE 5");
    c.line("A", "1", "5");
    EXPECT_TRUE(c.model.closeQuestion().contains("se retoma"));
    // keepCaptureForLater writes pending header edits such as DIRECCION, so a later open resumes
    // them.
    c.model.keepCaptureForLater();
    EXPECT_EQ(c.env.dm().FastQuery("SELECT DIRECCION FROM MOVIMIENTO WHERE DOCUMENTO = 'EN PROCESO'").toString(),
              "CALLE 5");

    // A second model on the same database resumes the kept capture in Capturing, with its one
    // line.
    MovimientoModel reopened(c.env.dm());
    reopened.open();
    EXPECT_EQ(reopened.state(), MovimientoModel::State::Capturing);
    EXPECT_EQ(reopened.tbMovimientoDetalle.recordCount(), 1);

    // An import kind whose opening drops a capture says so instead of promising it back.
    settings().setText("installation/TipoInterfaz", "1");
    MovimientoModel dropping(c.env.dm());
    dropping.open();
    EXPECT_EQ(dropping.state(), MovimientoModel::State::Browsing) << "the kept capture is dropped at opening";
    dropping.actNuevoExecute();
    dropping.tbMovimiento.setValue("TRANSACCION", 1);
    dropping.tbMovimiento.setValue("NOMBRECLIENTE", "ANA");
    dropping.enterLinesGrid();
    EXPECT_TRUE(dropping.closeQuestion().contains("se descarta al abrir de nuevo")) << dropping.closeQuestion().toStdString();
}

TEST(Movimiento, TextsSetThroughTheModelAreCutAsTheWindowCutsThem)
{
    struct Case {
        // A pointer to a Dataset member lets one table of cases cover the header, line and payment
        // datasets of the same model.
        Dataset MovimientoModel::*table;
        const char* field;
        int kept;
    };
    const Case cases[] = {
        {&MovimientoModel::tbMovimiento, "IDT", 50},
        {&MovimientoModel::tbMovimiento, "NOMBRECLIENTE", 100},
        {&MovimientoModel::tbMovimiento, "DIRECCION", 200},
        {&MovimientoModel::tbMovimiento, "OBSERVACIONES", 100},
        {&MovimientoModel::tbMovimiento, "TELEFONO", 100},
        {&MovimientoModel::tbMovimiento, "SERIEREF", 13},
        {&MovimientoModel::tbMovimiento, "DOCUMENTOREF", 100},
        {&MovimientoModel::tbMovimiento, "PIEPAG2", 50},
        {&MovimientoModel::tbMovimiento, "PIEPAG3", 100},
        {&MovimientoModel::tbMovimiento, "ENLACE", 25},
        {&MovimientoModel::tbMovimientoDetalle, "CODIGO", 30},
        {&MovimientoModel::tbMovimientoDetalle, "DESCRIPCION", 199},
        {&MovimientoModel::tbMovimientoPago, "DOCUMENTO", 50},
        {&MovimientoModel::tbMovimientoPago, "OBSERVACION", 500},
    };
    // Printer 14 limits line descriptions to 199 characters. The same field is 1000 with printer
    // 3, so the printer is part of each length.
    Capture c("IDIMPRESORA = 14");
    c.newInvoice();  // a new line is being typed
    // The payments grid is entered so that tbMovimientoPago has a row to take values while the
    // line is still being typed.
    c.model.enterPaymentsGrid();
    for (const Case& k : cases) {
        Dataset& table = c.model.*k.table;
        // A 1200-character text is longer than every limit here, so each field is cut. fieldLength
        // reports the same length that the cut kept.
        table.setValue(k.field, QString(1200, 'X'));
        EXPECT_EQ(table.text(k.field).size(), k.kept) << k.field;
        EXPECT_EQ(table.fieldLength(k.field), k.kept) << k.field;
    }
    Capture other("IDIMPRESORA = 3");
    EXPECT_EQ(other.model.tbMovimientoDetalle.fieldLength("DESCRIPCION"), 1000);
}

// The transaction window at the till, by keyboard alone: a whole sale and its credit note
// printed on the virtual HKA printer, and the traps a cashier met before.
#include "ModalLikeNotifier.h"
#include "TConsultaIBX.h"
#include "Settings.h"
#include "Till.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <iostream>

using Field = MovimientoModel::Field;

namespace {
QString hkaCommands(const Till& till)
{
    QFile log(till.env.dataFolder() + "/hka/hka-commands.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
}

// The focus owner's name: a cell editor counts as its grid.
QString focusName(const Till& till)
{
    for (QWidget* w = till.focused(); w; w = w->parentWidget())
        if (qobject_cast<QTableView*>(w) || !w->objectName().isEmpty())
            return w->objectName();
    return {};
}

// Presses `key` until the focus is back where it started; the fields met, in order.
QStringList walk(Till& till, Qt::KeyboardModifiers modifiers)
{
    const QString start = focusName(till);
    QStringList met{start};
    for (int i = 0; i < 80; ++i) {
        till.press(Qt::Key_Tab, modifiers);
        const QString now = focusName(till);
        if (now == start)
            break;
        if (met.last() != now)
            met << now;
    }
    return met;
}

void startInvoiceForKnownCustomer(Till& till)
{
    till.press(Qt::Key_F2);
    till.type("F");
    till.enter();
    till.type("101");
    till.enter(6);
}
}

TEST(Till, WholeInvoiceAndItsCreditNoteByKeyboardAlone)
{
    Till till;
    MovimientoModel& m = till.model();

    startInvoiceForKnownCustomer(till);
    ASSERT_TRUE(till.focusIn(till.window->linesGrid()));
    EXPECT_EQ(m.tbMovimiento.text("NOMBRECLIENTE"), "Luna S.A.");
    const struct {
        const char* codigo;
        const char* cantidad;
    } lines[] = {{"P1", "2"}, {"P2", "1"}, {"P3", "3"}, {"P4", "4"}, {"P5", "1"}};
    for (const auto& line : lines) {
        till.type(line.codigo);
        till.enter();
        till.type(line.cantidad);
        till.enter();
    }
    till.enter();  // Enter on the new empty line: on to the payment
    ASSERT_TRUE(till.focusIn(till.window->paymentsGrid()));
    EXPECT_EQ(m.tbMovimiento.money("TOTAL").toString(2), "32.32");
    till.type("E");
    till.enter();
    till.type("32.32");
    till.enter();
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    till.press(Qt::Key_F5);
    const int invoiceKeys = till.keys;

    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    const QString invoice = m.tbMovimiento.text("DOCUMENTO");
    EXPECT_EQ(invoice, "VIRTUAL000001 00000001");
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 5);
    EXPECT_EQ(till.count("SELECT SUM(CANTIDAD) FROM MOVIMIENTODETALLE"), 11);
    EXPECT_EQ(till.env.dm().FastQuery("SELECT VALOR FROM MOVIMIENTOPAGO").toString(), "32.32");
    EXPECT_TRUE(hkaCommands(till).contains("|P5| MARTILLO"));

    till.keys = 0;
    till.press(Qt::Key_F2);
    // Lists search what is typed within a short interval as one word ("FN"): no cashier is that fast.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    till.type("N");
    till.enter();
    till.type("101");
    till.enter(5);  // to the remarks
    till.enter();   // a credit note goes on to its reference
    ASSERT_EQ(focusName(till), "DOCUMENTOREF");
    till.type(invoice);
    till.enter();
    ASSERT_TRUE(till.focusIn(till.window->linesGrid()))
        << focusName(till).toStdString() << till.env.notes.messages.join('|').toStdString();
    till.type("P1");
    till.enter();
    till.type("2");
    till.enter(2);
    till.type("E");
    till.enter();
    till.type("2.68");
    till.enter();
    till.press(Qt::Key_F5);
    const int creditKeys = till.keys;

    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    EXPECT_EQ(m.tbMovimiento.integer("TRANSACCION"), 2);
    EXPECT_EQ(m.tbMovimiento.text("DOCUMENTOREF"), invoice);
    EXPECT_TRUE(m.tbMovimiento.text("DOCUMENTO").startsWith("VIRTUAL000001 ")) << m.tbMovimiento.text("DOCUMENTO").toStdString();
    EXPECT_TRUE(hkaCommands(till).contains("jFVIRTUAL000001-000001"));
    std::cout << "Keys: invoice of 5 lines with its payment " << invoiceKeys << ", credit note of 1 line "
              << creditKeys << std::endl;
    EXPECT_LE(invoiceKeys, 50);
}

// Once all is paid the cursor waits on "Guardar", and Enter there prints as F5 does.
TEST(Till, EnterOnGuardarPrints)
{
    Till till;
    MovimientoModel& m = till.model();
    startInvoiceForKnownCustomer(till);
    till.type("P1");
    till.enter();
    till.type("1");
    till.enter(2);
    till.type("E");
    till.enter();
    till.type(m.tbMovimiento.money("TOTAL").toString(2));
    till.enter();
    ASSERT_TRUE(till.focusIn(till.window->findChild<QWidget*>("Guardar"))) << focusName(till).toStdString();
    till.enter();
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    EXPECT_EQ(m.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001");
}

// Back in the header and on with Enter: the next code goes on a new line, not over a sold one.
TEST(Till, EnterFromTheHeaderAddsALineInsteadOfRetypingOne)
{
    Till till;
    MovimientoModel& m = till.model();
    startInvoiceForKnownCustomer(till);
    till.type("P1");
    till.enter();
    till.type("2");
    till.enter();
    till.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);  // out of the lines, back
    ASSERT_FALSE(till.focusIn(till.window->linesGrid()));
    till.enter();
    ASSERT_TRUE(till.focusIn(till.window->linesGrid())) << focusName(till).toStdString();
    till.type("P2");
    till.enter();
    till.type("1");
    till.enter();
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 2);
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE CODIGO = 'P1' AND CANTIDAD = 2"), 1);
}

// Up from the new line with nothing typed leaves it, as leaving the grid does: no empty line
// is stored to be printed.
TEST(Till, UpFromAnUntouchedNewLineStoresNothing)
{
    Till till;
    startInvoiceForKnownCustomer(till);
    till.type("P1");
    till.enter();
    till.type("2");
    till.enter();  // line stored, a new one opened
    till.press(Qt::Key_Up);
    EXPECT_EQ(till.model().tbMovimientoDetalle.recordCount(), 1);
    till.press(Qt::Key_Down);
    till.press(Qt::Key_Tab, Qt::ControlModifier);  // on to the payments
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1);
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
}

// A refused header is said once, and the cursor waits on the field to correct.
TEST(Till, RefusedHeaderIsSaidOnceOnTheFieldToCorrect)
{
    const struct {
        const char* name;
        bool sameKindInCaptureOnThisDesk;
        Field expected;
        const char* message;
    } cases[] = {{"", false, Field::Nombre, "Debe ingresar un valor en el campo Nombre."},
                 {"JUAN", true, Field::Transaccion, "Ya hay una transaccion de este tipo en proceso"}};
    for (const auto& c : cases) {
        Till till;
        ModalLikeNotifier boxes;
        ScopedNotifier scoped(boxes);
        if (c.sameKindInCaptureOnThisDesk)
            till.env.dm().ExecuteSQL("INSERT INTO MOVIMIENTO (IDMOVIMIENTO, FECHA, TRANSACCION, DOCUMENTO, "
                                     "NOMBRECLIENTE, PUESTO) VALUES (100, CURRENT_DATE, 1, 'EN PROCESO', "
                                     "'OTRA VENTANA', ?)",
                                     {settings().desk()});
        till.press(Qt::Key_F2);
        till.type("F");
        till.enter(2);
        till.type(c.name);
        till.enter(5);
        ASSERT_EQ(boxes.messages.size(), 1) << boxes.messages.join('|').toStdString();
        EXPECT_TRUE(boxes.messages[0].startsWith(c.message)) << boxes.messages[0].toStdString();
        EXPECT_TRUE(till.focusIn(till.editor(c.expected))) << focusName(till).toStdString();
    }
}

TEST(Till, TabAndShiftTabReachEveryFieldGridAndButtonInOrder)
{
    Till till("IDIMPRESORA = 5");  // a model that prints the reference series and date too
    till.press(Qt::Key_F2);
    till.type("N");
    till.press(Qt::Key_Tab);
    till.press(Qt::Key_Tab);
    till.type("JUAN");
    till.press(Qt::Key_Tab, Qt::ShiftModifier);
    till.press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(till), "TRANSACCION");

    const QStringList order = {"TRANSACCION", "IDT",      "NOMBRECLIENTE", "DIRECCION", "TELEFONO", "IDVENDEDOR",
                               "OBSERVACIONES", "SERIEREF", "DOCUMENTOREF", "FECHAREF",  "PIEPAG1",  "PIEPAG2",
                               "PIEPAG3",     "PIEPAG4",  "PIEPAG5",       "PIEPAG6",   "lineas",   "pagos",
                               "Guardar",     "Cancelar"};
    EXPECT_EQ(walk(till, Qt::NoModifier), order);
    QStringList backwards = order.mid(1);
    std::reverse(backwards.begin(), backwards.end());
    backwards.prepend("TRANSACCION");
    EXPECT_EQ(walk(till, Qt::ShiftModifier), backwards);
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();

    // Ctrl+Tab leaves a grid from any cell, both ways.
    till.window->linesGrid()->setFocus(Qt::TabFocusReason);
    till.press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focusName(till), "pagos");
    till.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focusName(till), "lineas");
}

TEST(Till, EscapeCancelsTypingAndClosingAsksFirst)
{
    Till till;
    till.press(Qt::Key_F2);
    till.type("F");
    till.enter();
    till.type("999");
    till.press(Qt::Key_Escape);  // the typing, not the window
    EXPECT_TRUE(till.window->isVisible());
    EXPECT_EQ(static_cast<QLineEdit*>(till.editor(Field::Idt))->text(), "C/F");

    till.type("101");
    till.enter(6);
    ASSERT_EQ(till.model().tbMovimientoDetalle.state(), Dataset::State::Insert);
    till.press(Qt::Key_Escape);  // the empty line, not the window
    EXPECT_TRUE(till.window->isVisible());
    EXPECT_EQ(till.model().tbMovimientoDetalle.recordCount(), 0);

    for (const QKeySequence& close : {QKeySequence(Qt::Key_Escape), QKeySequence("Alt+F4"), QKeySequence("Ctrl+F4")}) {
        till.env.notes.confirmAnswers = {false};
        till.press(close[0].key(), close[0].keyboardModifiers());
        EXPECT_TRUE(till.window->isVisible()) << close.toString().toStdString();
    }
    EXPECT_EQ(till.env.notes.confirmations.size(), 3);

    till.env.notes.confirmAnswers = {true};
    till.press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(till.window->isVisible());
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTO WHERE DOCUMENTO = 'EN PROCESO' AND IDT = '101'"), 1)
        << "the capture is kept to be resumed";
}

TEST(Till, LookUpOnANewLineFillsItWithTheChosenProduct)
{
    Till till;
    startInvoiceForKnownCustomer(till);
    const ConsultaPresenter previous = setConsultaPresenter([](ConsultaQuery& q, const QString&, QWidget*) {
        ModalLikeNotifier::bounceActivation();  // the look-up dialog takes the focus for a while
        for (int row = 0; row < q.rowCount(); ++row)
            if (q.value(row, "codigo").toString() == "P3")
                return std::optional<int>(row);
        return std::optional<int>();
    });
    till.press(Qt::Key_F1);
    setConsultaPresenter(previous);
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    EXPECT_EQ(till.model().tbMovimientoDetalle.text("CODIGO"), "P3");
    EXPECT_EQ(till.model().tbMovimientoDetalle.text("DESCRIPCION"), "ARANDELA");
    // The cursor went on to the quantity: what is typed next is not a new code.
    till.type("3");
    till.enter();  // the line is stored and a new one opened
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join('|').toStdString();
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE CODIGO = 'P3' AND CANTIDAD = 3"), 1);
}

TEST(Till, UnknownCodeIsNamedAndWhatWasTypedStays)
{
    Till till;
    startInvoiceForKnownCustomer(till);
    till.type("ZZ9");
    till.enter();
    ASSERT_EQ(till.env.notes.messages.size(), 1);
    EXPECT_TRUE(till.env.notes.messages[0].contains("ZZ9 no existe")) << till.env.notes.messages[0].toStdString();
    till.press(Qt::Key_Tab);
    till.press(Qt::Key_Tab);
    till.type("3");
    till.press(Qt::Key_Tab, Qt::ControlModifier);  // leaving stores the line, or keeps it to correct
    const Dataset& line = till.model().tbMovimientoDetalle;
    ASSERT_EQ(line.recordCount(), 1);
    EXPECT_EQ(line.text("CODIGO"), "ZZ9");
    EXPECT_EQ(line.money("CANTIDAD").toString(0), "3");
}

// A first line the rules refuse ("comentario": nothing to charge) keeps the cursor on the
// cell the operator was in, so the corrected quantity goes there (it used to go back to the
// code, and the quantity typed next replaced the product's code).
TEST(Till, ARefusedLineKeepsTheCursorOnTheCellToCorrect)
{
    Till till;
    startInvoiceForKnownCustomer(till);
    till.type("P1");
    till.enter();
    till.press(Qt::Key_Backspace);
    till.type("0");
    till.enter();
    ASSERT_EQ(till.env.notes.messages, QStringList{"ERROR: La primer linea no puede ser un comentario."});
    till.press(Qt::Key_Backspace);
    till.type("2");
    till.enter();
    const Dataset& line = till.model().tbMovimientoDetalle;
    ASSERT_GE(line.recordCount(), 1) << till.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(till.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 1) << "stored once corrected";
    EXPECT_EQ(line.value(0, "CODIGO").toString(), "P1");
    EXPECT_EQ(line.value(0, "CANTIDAD").value<Money>().toString(0), "2");
}

// Cash with change, less than the total handed over: the rest is another payment, so the
// cursor waits on a new payment instead of going on to "Guardar".
TEST(Till, ShortCashLeavesTheCursorOnANewPaymentForTheRest)
{
    Till till("FLAGVUELDO = 1");
    startInvoiceForKnownCustomer(till);
    till.type("P5");
    till.enter();
    till.type("1");
    till.enter();
    till.enter();  // the new empty line: on to the payment
    ASSERT_TRUE(till.focusIn(till.window->paymentsGrid()));
    till.env.notes.inputAnswers = {QString("2")};
    till.type("E");
    till.enter();
    const Dataset& p = till.model().tbMovimientoPago;
    ASSERT_EQ(p.value(0, "VALOR").value<Money>().toString(2), "2.00") << till.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(till.focusIn(till.window->paymentsGrid()));
    EXPECT_EQ(p.recordCount(), 2) << "a new payment for the rest";
}

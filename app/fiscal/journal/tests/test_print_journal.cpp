// The print journal on the virtual HKA printer: what reconciliation decides from the
// printer's counter, the closing answer that is lost, and a person's decisions on a
// document in doubt.
#include "FiscalPrinting.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "PrintJournal.h"
#include "PrintReconciliation.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "VirtualHkaPrinter.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// A missing or unreadable file reads as an empty string, so tape().count(...) then gives 0 instead
// of failing.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A sale typed into the transaction window, printed on the virtual HKA printer.
struct Till {
    // With 0 the virtual printer answers every command; with a positive value it drops the answer
    // to that command. The library goes into the InterfazFiscal singleton before
    // installFiscalPrinting and open(), so the window's opening reconciliation already reads this
    // printer.
    explicit Till(int loseAnswerAtCommand = 0)
    {
        fiscal::VirtualHkaSettings printer;
        printer.folder = QFile::encodeName(env.dataFolder() + "/hka").toStdString();
        printer.faults.loseAnswerAtCommand = loseAnswerAtCommand;
        auto library = std::make_unique<fiscal::VirtualHkaPrinter>(printer);
        // Kept before ownership moves into the singleton so a test can change the faults later. It
        // points at this Till's printer only until the library is replaced or cleared.
        this->printer = library.get();
        InterfazFiscal::instance().setLibrary(std::move(library));
        installFiscalPrinting(model);
        model.open();
    }
    // Destroys the library held by the process-wide singleton, so no later test prints into this
    // Till's folder.
    ~Till() { InterfazFiscal::instance().setLibrary(nullptr); }

    void typeSale(const QString& customer) { typeSale(model, customer); }
    // Static so a second window opened on the same database can be filled the same way. The sale
    // has one line, 2 × 12.50, and a payment of the window's own TOTAL, so it can close.
    static void typeSale(MovimientoModel& window, const QString& customer)
    {
        window.actNuevoExecute();
        window.tbMovimiento.setValue("TRANSACCION", 1);
        window.tbMovimiento.setValue("IDT", "8-123-456");
        window.tbMovimiento.setValue("NOMBRECLIENTE", customer);
        window.appendLine({"A-100", "TORNILLO", 2, "12.50"});
        window.appendPayment(1, window.tbMovimiento.money("TOTAL"));
    }
    // The journal entry the print of the window's transaction would have written before its
    // first byte, when the printer's last invoice was `last`.
    qlonglong sendingEntry(qint64 last)
    {
        // The serial is the one the virtual printer reports, so reconciliation compares like with
        // like and a found number reads "VIRTUAL000001 0000000n".
        JournalEntry e;
        e.idMovimiento = model.tbMovimiento.integer("IDMOVIMIENTO");
        e.transaccion = 1;
        e.idImpresora = 3;
        e.serial = "VIRTUAL000001";
        e.lastNumber = last;
        // The entry comes back in the Sending state, as the desk and no-answer tests read it. The
        // returned value is its journal id, the one the person's decisions take.
        return PrintJournal(env.db()).open(e);
    }
    // A sale sent to the printer, after which the printer printed two invoices: which one is
    // the sale's cannot be told. Returns the journal entry.
    qlonglong saleSentThenTwoPrinted(const QString& customer)
    {
        typeSale(customer);
        // Last invoice read as 0, then two invoices printed elsewhere: the counter goes 0 → 2, a
        // move of two, which judgeSending calls in doubt.
        const qlonglong entry = sendingEntry(0);
        printBehindTheProgramsBack();
        printBehindTheProgramsBack();
        return entry;
    }
    QString tape() { return readText(env.dataFolder() + "/hka/hka-journal.txt"); }
    QVector<JournalEntry> entries(JournalState state) { return PrintJournal(env.db()).entries({state}); }
    // Prints an invoice on the printer without the program knowing (another program, or
    // a document the program lost track of).
    void printBehindTheProgramsBack()
    {
        InterfazFiscal& hka = InterfazFiscal::instance();
        // The command sequence that prints one invoice on the virtual printer. It goes straight to
        // InterfazFiscal, past MovimientoModel, so only the printer's counter and tape move: no
        // journal entry and no DOCUMENTO.
        for (const char* command : {"jROTRO", "jSOTRO", " 000000100000001000|X| OTRO", "3", "101"})
            hka.EnviarComando(command);
    }

    QString documentoOf(qlonglong id)
    {
        // Read from the database, not the window, so it shows what reconciliation wrote even for a
        // transaction the window is not on.
        return env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {id}).toString();
    }

    // Members are built in declaration order: env must come before model, whose initializer takes
    // env.dm().
    TestEnvironment env;
    MovimientoModel model{env.dm()};
    fiscal::VirtualHkaPrinter* printer = nullptr;
};

// Enough for the judging cases, which never touch MOVIMIENTO, so no idMovimiento is set. A `last`
// of std::nullopt stands for no number read before the send.
JournalEntry sending(std::optional<qint64> last, const QString& serial = "VIRTUAL000001", int idImpresora = 3)
{
    JournalEntry e;
    e.idImpresora = idImpresora;
    e.transaccion = 1;
    e.serial = serial;
    e.lastNumber = last;
    return e;
}

CounterReading counters(qint64 lastInvoice, const QString& serial = "VIRTUAL000001")
{
    PrinterCounters c;
    c.serial = serial;
    // Credit and debit notes are fixed at 3 and 4, so only the invoice counter varies between
    // cases; lastOf(1) reads index 0.
    c.lastNumber = {lastInvoice, 3, 4};
    return CounterReading::of(c);
}
}

TEST(PrintJournal, TheCounterDecides)
{
    using K = SendingVerdict::Kind;
    struct Case {
        const char* name;
        JournalEntry entry;
        CounterReading now;
        K expected;
    };
    // Worked numbers: 7 → 8 is the next number, so printed; 7 → 7 is not printed; 7 → 9 and 7 → 6
    // are in doubt. For the Bematech case numberAfter(Bematech, 999999) is 1, so a reading of 1 is
    // the next number. For the others numberAfter gives 1000000, so 1 is in doubt.
    const Case cases[] = {
        {"moved by one", sending(7), counters(8), K::Printed},
        {"not moved", sending(7), counters(7), K::NotPrinted},
        {"moved by two", sending(7), counters(9), K::InDoubt},
        {"went back", sending(7), counters(6), K::InDoubt},
        {"another printer", sending(7), counters(8, "OTRA000000001"), K::InDoubt},
        {"answers without counters", sending(7), CounterReading::cannotTell("no lleva contadores"), K::InDoubt},
        {"does not answer", sending(7), CounterReading::noAnswer("sin respuesta"), K::Unanswered},
        {"no number read before", sending(std::nullopt), counters(8), K::InDoubt},
        {"Bematech starts again after 999999", sending(999999, "BEMAVIRT00001", 14), counters(1, "BEMAVIRT00001"),
         K::Printed},
        {"others do not start again", sending(999999), counters(1), K::InDoubt},
    };
    for (const Case& c : cases) {
        const SendingVerdict v = judgeSending(c.entry, c.now);
        EXPECT_EQ(v.kind, c.expected) << c.name;
        // Every verdict, printed or not, carries a reason for the journal's note.
        EXPECT_FALSE(v.why.isEmpty()) << c.name;
    }
    // A printed verdict carries fiscalNumber(reading serial, new counter): 8 becomes
    // "VIRTUAL000001 00000008".
    EXPECT_EQ(judgeSending(sending(7), counters(8)).documento, "VIRTUAL000001 00000008");
    EXPECT_EQ(judgeSending(sending(999999, "BEMAVIRT00001", 14), counters(1, "BEMAVIRT00001")).documento,
              "BEMAVIRT00001 00000001");
}

TEST(PrintJournal, EveryStepOfAPrintIsWritten)
{
    Till till;
    till.typeSale("CLIENTE UNO");
    till.model.actImprimirExecute();
    ASSERT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join("|").toStdString();
    // A clean print leaves exactly one entry, Done, holding the 0 read before the send and the
    // printer's first invoice.
    const QVector<JournalEntry> done = till.entries(JournalState::Done);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].lastNumber, 0);
    EXPECT_EQ(done[0].serial, "VIRTUAL000001");
    EXPECT_EQ(done[0].documento, "VIRTUAL000001 00000001");
    EXPECT_EQ(done[0].idMovimiento, till.model.tbMovimiento.integer("IDMOVIMIENTO"));
}

// Without the journal the retry printed a second invoice: two on the tape, one stored.
TEST(PrintJournal, ALostClosingAnswerIsFoundPrintedAndNotPrintedAgain)
{
    // S1, jR, jS, j1, the item, the subtotal, then the closing payment "101".
    Till till(7);
    // The answer to command 7, the closing payment, is lost, so the invoice is out but the program
    // never hears of it. The counter's move from 0 to 1 settles it as printed.
    till.typeSale("CLIENTE UNO");
    till.model.actImprimirExecute();
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join("|").toStdString();
    EXPECT_TRUE(MovimientoModel::ImpresionCompletada);
    EXPECT_EQ(till.model.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001");
    // One FACTURA on the tape: the lost answer did not lead to a second invoice.
    EXPECT_EQ(till.tape().count("FACTURA No."), 1);
    const QVector<JournalEntry> done = till.entries(JournalState::Done);
    ASSERT_EQ(done.size(), 1);
    EXPECT_TRUE(done[0].nota.contains("de 0 a 1")) << done[0].nota.toStdString();  // found by the counter
    EXPECT_FALSE(till.model.actImprimirEnabled());
}

TEST(PrintJournal, ADocumentRefusedHalfWayIsNotPrintedAndPrintsOnTheRetry)
{
    Till till;
    fiscal::VirtualHkaSettings printer;
    printer.folder = QFile::encodeName(till.env.dataFolder() + "/hka").toStdString();
    printer.faults.failAtCommand = 5;  // the item
    // A printer that refuses command 5 replaces the faultless one. It shares the same folder, so
    // its tape and counters carry on from the Till's.
    InterfazFiscal::instance().setLibrary(std::make_unique<fiscal::VirtualHkaPrinter>(printer));
    till.typeSale("CLIENTE UNO");
    till.model.actImprimirExecute();
    EXPECT_EQ(till.env.notes.messages, QStringList{"ERROR: Impresion no completa."});
    // DOCUMENTO keeps kEnProceso and the entry is NotPrinted; both let the second
    // actImprimirExecute print as usual.
    EXPECT_EQ(till.model.tbMovimiento.text("DOCUMENTO"), kEnProceso);
    ASSERT_EQ(till.entries(JournalState::NotPrinted).size(), 1);

    till.env.notes.messages.clear();
    till.model.actImprimirExecute();
    EXPECT_TRUE(till.env.notes.messages.isEmpty()) << till.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(till.model.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001");
    // The refused attempt used no number, so the retry gets 1 and the tape holds a single invoice.
    EXPECT_EQ(till.tape().count("FACTURA No."), 1);
}

TEST(PrintJournal, ADocumentInDoubtSurvivesTheOpeningAndWaitsForAPerson)
{
    Till till;
    const qlonglong entry = till.saleSentThenTwoPrinted("CLIENTE UNO");
    const qlonglong id = till.model.tbMovimiento.integer("IDMOVIMIENTO");

    // A second window on the same database plays the program started again: its open() runs the
    // reconciliation that sets the sale aside in doubt.
    MovimientoModel reopened(till.env.dm());
    installFiscalPrinting(reopened);
    reopened.open();
    EXPECT_EQ(till.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {id}).toString(),
              inDoubtMarker(entry));
    EXPECT_TRUE(till.env.notes.messages.join("|").contains("EN DUDA")) << till.env.notes.messages.join("|").toStdString();

    // "dos" is not a number, so this throws and the entry stays in doubt, which lets the next call
    // succeed.
    EXPECT_THROW(markInDoubtPrinted(till.env.db(), entry, "dos"), AppError);
    markInDoubtPrinted(till.env.db(), entry, "1");
    EXPECT_EQ(till.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {id}).toString(),
              "VIRTUAL000001 00000001");
    EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::Done);
    // Once Done the entry is no longer in doubt, so asking to print it again is refused.
    EXPECT_THROW(markInDoubtToPrintAgain(till.env.db(), entry), AppError);
}

// A number typed for a document in doubt that another transaction already holds is refused
// and changes nothing; a row that still cannot be stored (left so by an earlier version)
// goes back to the person and stops neither the others nor the next print.
TEST(PrintJournal, ANumberAnotherTransactionHoldsBlocksNothing)
{
    Till till;
    till.typeSale("CLIENTE UNO");
    till.model.actImprimirExecute();
    const qlonglong first = till.model.tbMovimiento.integer("IDMOVIMIENTO");
    ASSERT_EQ(till.documentoOf(first), "VIRTUAL000001 00000001");
    // Sale one holds invoice 1. Sale two's counter then moves 0 → 2, putting it in doubt.
    const qlonglong entry = till.saleSentThenTwoPrinted("CLIENTE DOS");
    const qlonglong doubted = till.model.tbMovimiento.integer("IDMOVIMIENTO");
    reconcilePrintJournal(till.env.db(), 3);
    ASSERT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::InDoubt);

    EXPECT_EQ(unexpectedNumberWarning(till.env.db(), entry, "1"), "") << "refused outright, not asked about first";
    try {
        markInDoubtPrinted(till.env.db(), entry, "1");
        ADD_FAILURE() << "a number another transaction holds was taken";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QString("ya lo tiene la transaccion %1").arg(first))) << e.message().toStdString();
    }
    EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::InDoubt);
    EXPECT_TRUE(PrintJournal(till.env.db()).entry(entry)->documento.isEmpty());
    EXPECT_EQ(till.documentoOf(doubted), inDoubtMarker(entry));

    // Puts the entry into Printed with number 1, which reconciliation must carry into MOVIMIENTO.
    // Transaction `first` already holds 1, so the step is refused and the entry is set aside in
    // doubt again.
    PrintJournal(till.env.db()).move(entry, JournalState::Printed, {}, "VIRTUAL000001 00000001");
    const ReconcileOutcome found = reconcilePrintJournal(till.env.db(), 3);
    EXPECT_EQ(found.inDoubtTransactions, QList<qlonglong>{doubted});
    EXPECT_TRUE(found.settled.join("|").contains(QString("ese numero ya lo tiene la transaccion %1").arg(first)))
        << found.settled.join("|").toStdString();
    EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::InDoubt);
    // The doubted row stops nothing: a new sale typed over it prints as 4. That follows invoice 1
    // of sale one and the two printed elsewhere.
    till.model.gotoMovimiento(doubted);
    till.typeSale("CLIENTE TRES");
    till.model.actImprimirExecute();
    EXPECT_EQ(till.model.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000004")
        << till.env.notes.messages.join("|").toStdString();

    // No transaction holds 2, so it is stored and the entry ends Done.
    markInDoubtPrinted(till.env.db(), entry, "2");
    EXPECT_EQ(till.documentoOf(doubted), "VIRTUAL000001 00000002");
    EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::Done);
}

// A counter that starts again (Bematech after 999999) gives a number an older document
// holds: found printed by the counter, it is stored one turn later instead of in doubt.
TEST(PrintJournal, ANumberGivenAgainAfterTheCounterStartedOverIsStored)
{
    Till till;
    till.typeSale("CLIENTE UNO");
    till.model.actImprimirExecute();
    const qlonglong older = till.model.tbMovimiento.integer("IDMOVIMIENTO");
    till.typeSale("CLIENTE DOS");
    const qlonglong newer = till.model.tbMovimiento.integer("IDMOVIMIENTO");
    // Printer model 14, the one the judging test's Bematech case uses, with 999999 read before the
    // send. The entry is then moved to Printed with number 1, which `older` already holds.
    JournalEntry e = sending(999999, "VIRTUAL000001", 14);
    e.idMovimiento = newer;
    const qlonglong entry = PrintJournal(till.env.db()).open(e);
    PrintJournal(till.env.db()).move(entry, JournalState::Printed, {}, "VIRTUAL000001 00000001");

    // turnOfNumber finds `older` at turn 0, so `newer` is stored one turn above it, at 1, instead
    // of being put in doubt.
    reconcilePrintJournal(till.env.db(), 3);
    EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::Done);
    const QString sql = "SELECT DOCUMENTO || ' ' || VUELTA FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?";
    EXPECT_EQ(till.env.dm().FastQuery(sql, {older}).toString(), "VIRTUAL000001 00000001 0");
    EXPECT_EQ(till.env.dm().FastQuery(sql, {newer}).toString(), "VIRTUAL000001 00000001 1");
}

TEST(PrintJournal, OpeningFindsACrashedDocumentPrintedOrNot)
{
    Till till;
    till.typeSale("CLIENTE UNO");
    const qlonglong printedId = till.model.tbMovimiento.integer("IDMOVIMIENTO");
    // The counter goes 0 → 1 with nothing known to the program. On reopening that is a move by
    // one: printed, then Done with number 1.
    const qlonglong printed = till.sendingEntry(0);
    till.printBehindTheProgramsBack();  // as if the program died right after the closing payment

    MovimientoModel reopened(till.env.dm());
    installFiscalPrinting(reopened);
    reopened.open();
    EXPECT_EQ(PrintJournal(till.env.db()).entry(printed)->state, JournalState::Done);
    EXPECT_EQ(till.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {printedId}).toString(),
              "VIRTUAL000001 00000001");

    reopened.actNuevoExecute();
    reopened.tbMovimiento.setValue("TRANSACCION", 1);
    reopened.tbMovimiento.setValue("NOMBRECLIENTE", "CLIENTE DOS");
    reopened.appendLine({"A-100", "TORNILLO", 1, "1.00"});
    // Last number read as 1 while the printer is still at 1: not moved, so NotPrinted. The
    // explicit reconcile is needed because this entry was written after the window's open().
    JournalEntry notSent = sending(1);
    notSent.idMovimiento = reopened.tbMovimiento.integer("IDMOVIMIENTO");
    const qlonglong unprinted = PrintJournal(till.env.db()).open(notSent);
    reconcilePrintJournal(till.env.db(), 3);
    EXPECT_EQ(PrintJournal(till.env.db()).entry(unprinted)->state, JournalState::NotPrinted);
    EXPECT_EQ(reopened.tbMovimiento.text("DOCUMENTO"), kEnProceso);
}

// Desks sharing one server each reconcile what they sent to their own printer only: the
// other desk may be printing that document right now.
TEST(PrintJournal, AnotherDesksDocumentIsLeftToThatDesk)
{
    Till till;
    till.typeSale("CLIENTE UNO");
    const QString here = settings().desk();
    settings().setText("installation/desk", "CAJA 2");
    // The entry is written while the desk setting names another desk, then the setting goes back.
    const qlonglong theirs = till.sendingEntry(0);
    settings().setText("installation/desk", here);
    till.printBehindTheProgramsBack();  // this desk's printer moves on meanwhile

    // This desk's counter moved 0 → 1, which would read as printed, yet another desk's entry is
    // not touched and stays Sending.
    reconcilePrintJournal(till.env.db(), 3);
    EXPECT_EQ(PrintJournal(till.env.db()).entry(theirs)->state, JournalState::Sending);
    // unfinished() lists only the current desk's entries: none here, one once the setting names
    // the other desk.
    EXPECT_TRUE(PrintJournal(till.env.db()).unfinished().isEmpty());
    settings().setText("installation/desk", "CAJA 2");
    EXPECT_EQ(PrintJournal(till.env.db()).unfinished().size(), 1);
    settings().setText("installation/desk", here);
}

TEST(PrintJournal, ACaptureInDoubtPrintedAgainIsResumedWithItsLines)
{
    Till till;
    const qlonglong entry = till.saleSentThenTwoPrinted("CLIENTE UNO");
    const qlonglong id = till.model.tbMovimiento.integer("IDMOVIMIENTO");
    reconcilePrintJournal(till.env.db(), 3);
    till.model.gotoMovimiento(id);
    // Moving to the doubted row and typing a sale opens a new capture, which blocks printing it
    // again.
    till.typeSale("CLIENTE DOS");

    EXPECT_THROW(markInDoubtToPrintAgain(till.env.db(), entry), AppError);  // another invoice in capture
    till.model.actCancelarExecute();
    // Printing it again copies the sale into a new MOVIMIENTO row with the same customer and its
    // one detail line.
    markInDoubtToPrintAgain(till.env.db(), entry);
    const qlonglong last = till.env.dm().FastQuery("SELECT MAX(IDMOVIMIENTO) FROM MOVIMIENTO").toLongLong();
    EXPECT_GT(last, id);
    EXPECT_EQ(till.env.dm().FastQuery("SELECT NOMBRECLIENTE FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {last}).toString(),
              "CLIENTE UNO");
    EXPECT_EQ(till.env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ?", {last}).toInt(), 1);

    MovimientoModel reopened(till.env.dm());
    installFiscalPrinting(reopened);
    reopened.open();
    // A fresh window opens on the copy. It prints as 3, after the two invoices printed elsewhere.
    EXPECT_EQ(reopened.tbMovimiento.integer("IDMOVIMIENTO"), last);
    reopened.actImprimirExecute();
    EXPECT_EQ(reopened.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000003");
}

// The printer is off when the program, started again after a crash in the middle of a
// print, asks it whether it printed the document: the document waits, held from the
// opening's clean-up, nothing else is printed ahead of it, and once the printer is back
// its counter settles it without a person.
TEST(PrintJournal, APrinterThatDoesNotAnswerHoldsTheDocumentUntilItTells)
{
    for (const bool printedBeforeTheCrash : {true, false}) {
        SCOPED_TRACE(printedBeforeTheCrash ? "printed before the crash" : "not printed before the crash");
        Till till;
        till.typeSale("CLIENTE UNO");
        const qlonglong id = till.model.tbMovimiento.integer("IDMOVIMIENTO");
        const qlonglong entry = till.sendingEntry(0);
        if (printedBeforeTheCrash)
            till.printBehindTheProgramsBack();
        // The tape is counted before the printer goes off: 1 or 0 invoices depending on the case.
        const int onTape = static_cast<int>(till.tape().count("FACTURA No."));
        fiscal::VirtualHkaFaults off;
        off.noAnswer = true;
        // With noAnswer the reading is an unanswered one, so reconciliation leaves the entry
        // Sending and marks its row with heldMarker.
        till.printer->setFaults(off);

        MovimientoModel reopened(till.env.dm());
        installFiscalPrinting(reopened);
        reopened.open();
        EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::Sending);
        EXPECT_EQ(till.documentoOf(id), heldMarker(entry));
        EXPECT_TRUE(till.env.notes.messages.join("|").contains("espera a la impresora"))
            << till.env.notes.messages.join("|").toStdString();

        Till::typeSale(reopened, "CLIENTE DOS");
        till.env.notes.messages.clear();
        reopened.actImprimirExecute();
        // A second sale is refused while the held entry is unsettled, and the tape does not grow.
        EXPECT_TRUE(till.env.notes.messages.join("|").contains("no se imprime otro antes"))
            << till.env.notes.messages.join("|").toStdString();
        EXPECT_EQ(till.tape().count("FACTURA No."), onTape);
        // Cancelling the second sale leaves the held transaction as the one a resumed window
        // returns to.
        reopened.actCancelarExecute();

        till.printer->setFaults({});
        // With the printer back, the counter settles the entry without a person. Printed case: 0 →
        // 1, Done with number 1. Other case: still 0, NotPrinted.
        const ReconcileOutcome settled = reconcilePrintJournal(till.env.db(), 3);
        EXPECT_TRUE(settled.heldTransactions.isEmpty());
        EXPECT_TRUE(settled.inDoubtTransactions.isEmpty()) << settled.lines.join("|").toStdString();
        if (printedBeforeTheCrash) {
            EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::Done);
            EXPECT_EQ(till.documentoOf(id), "VIRTUAL000001 00000001");
            continue;
        }
        EXPECT_EQ(PrintJournal(till.env.db()).entry(entry)->state, JournalState::NotPrinted);
        // The resumed window returns to the unprinted sale. Its print takes invoice 1, the only
        // one on the tape.
        MovimientoModel resumed(till.env.dm());
        installFiscalPrinting(resumed);
        resumed.open();
        EXPECT_EQ(resumed.tbMovimiento.text("NOMBRECLIENTE"), "CLIENTE UNO");
        resumed.actImprimirExecute();
        EXPECT_EQ(resumed.tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001");
        EXPECT_EQ(till.tape().count("FACTURA No."), 1);
    }
}

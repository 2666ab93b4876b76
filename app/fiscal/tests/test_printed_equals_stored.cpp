// What is printed equals what is stored, on each printer family: random documents are
// typed through the transaction model and printed through "Guardar" on the HKA virtual
// printer, the spooler simulator and the virtual Bematech printer. Each one either prints
// a TOTAL equal to the stored TOTAL to the cent, or is refused (while typed, or before
// the printer receives anything) with a message. The counts of each outcome are printed.
//
// TARNELKAV_PROPERTY_DOCUMENTS sets the documents per family (200 by default; the long
// form runs several thousand).
#include "BematechAccess.h"
#include "BematechLibrary.h"
#include "FiscalPrinting.h"
#include "HkaLibrary.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>

namespace {
// One printer family: the printer ids tried, the highest transaction kind typed for it, and the
// two files whose growth and content the checks read.
struct Family {
    const char* name;
    int idImpresora[2];    // without and with the three-decimal switch
    int highestKind;       // the Bematech model prints no debit notes
    const char* received;  // the file that grows with everything the printer receives
    const char* paper;     // the printed tape
};

const Family kHka{"HKA", {3, 1}, 3, "hka/hka-commands.log", "hka/hka-journal.txt"};
// The spooler simulator writes commands and tape to the same journal, so for it the received check
// and the printed check read one file.
const Family kSpooler{"spooler", {5, 12}, 3, "spooler-journal.txt", "spooler-journal.txt"};
const Family kBematech{"Bematech", {14, 14}, 2, "bematech/calls.log", "bematech/journal.txt"};

// The first three outcomes are accepted; TotalDiffers and RefusedAfterSending each add a fault
// report, and any fault fails the test.
enum class Outcome { Printed, RefusedWhileTyping, RefusedBeforePrinting, TotalDiffers, RefusedAfterSending };

const char* outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Printed: return "printed, TOTAL equal to the stored one";
    case Outcome::RefusedWhileTyping: return "refused while typed (line or payment rules)";
    case Outcome::RefusedBeforePrinting: return "refused before the printer received anything";
    case Outcome::TotalDiffers: return "FAULT: printed TOTAL differs from the stored TOTAL";
    case Outcome::RefusedAfterSending: return "FAULT: refused after the printer received commands";
    }
    return "";
}

// A file that does not exist yet counts as empty, so a printer that creates its log on first use
// still shows growth.
qint64 fileSize(const QString& path) { return QFileInfo(path).exists() ? QFileInfo(path).size() : 0; }

// The TOTAL of the last document on the tape after `from`.
QString printedTotal(const QString& paper, qint64 from)
{
    QFile f(paper);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return {};
    // With the multiline option, '^' and '$' match at each tape line, so only a line holding
    // TOTAL, blanks and a two-decimal amount counts.
    static const QRegularExpression total("^TOTAL +(-?[0-9]+\\.[0-9]{2})$", QRegularExpression::MultilineOption);
    QString last;
    // Every match is visited and only the last is kept, so if one print adds several TOTAL lines,
    // the latest one is returned.
    for (auto m = total.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
        last = m.next().captured(1);
    return last;
}

// A refusal with its numbers and line names taken out, to count refusals by their cause.
QString causeOf(const QString& message)
{
    QString cause = message;
    // Parenthesized parts are removed first, then each number becomes '#': 'Linea 3 (ARTICULO 3):
    // precio -1.50' gives 'Linea # : precio #', and simplified() trims the blanks that are left.
    cause.remove(QRegularExpression("\\([^)]*\\)")).replace(QRegularExpression("-?[0-9][0-9.]*"), "#");
    return cause.simplified();
}

// Every value comes from one Mersenne Twister seeded per run, so the same seed and the same
// document count type the same documents again.
class RandomDocuments {
public:
    RandomDocuments(const Family& family, unsigned seed) : family_(family), random_(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // between is inclusive, so chance(2) holds for 2 of the 100 possible draws.
    bool chance(int percent) { return between(1, 100) <= percent; }

    // Thousandths: mostly 0.001 to 20.000, sometimes zero or negative.
    QString quantity()
    {
        // Two percent of quantities are zero; two percent of the rest are -0.001 to -5.000; the
        // others are 0.001 to 20.000.
        const int thousandths = chance(2) ? 0 : chance(2) ? -between(1, 5000) : between(1, 20000);
        return Money::fromUnits(thousandths * 10LL).toString(3);
    }
    // Two or three decimals: mostly 0.01 to 999.99, sometimes zero or negative.
    QString price()
    {
        const int decimals = chance(50) ? 3 : 2;
        const long long scale = decimals == 3 ? 10 : 100;
        // Three-decimal prices draw 1 to 999999 thousandths. Two-decimal prices divide the draw by
        // ten into cents, so a draw under 10 gives a zero price.
        const long long units = chance(2) ? 0 : between(1, 999999) / (decimals == 3 ? 1 : 10);
        return Money::fromUnits((chance(2) ? -units : units) * scale).toString(decimals);
    }
    QString discount()
    {
        // More than half the discounts are zero; the rest include 100, 100.50 and -5, and
        // otherwise run from 0.01 to 60.00.
        if (chance(55))
            return "0";
        if (chance(8))
            return chance(50) ? "100" : "100.50";
        if (chance(4))
            return "-5";
        return Money::fromUnits(between(1, 6000) * 100LL).toString(2);
    }
    // Two percent of descriptions are empty or only a blank, a comma and a double quote.
    QString description(int n) { return chance(2) ? QString(chance(50) ? "" : " ,\"") : QString("ARTICULO %1").arg(n); }
    int arancel() { return chance(2) ? 5 : between(1, 4); }
    int kind() { return between(1, family_.highestKind); }
    // The total split over one to three payment forms (groups 1 to 5).
    QVector<QPair<int, Money>> payments(Money total)
    {
        static const int forms[] = {1, 2, 7, 8, 10};
        QVector<QPair<int, Money>> split;
        const int parts = between(1, 3);
        Money left = total;
        // Each part except the last is a whole number of cents, from 0.01 up to one cent under
        // what is left. The last form takes the remainder, so the parts add up to the total
        // exactly. For example, 10.00 in three parts might give 2.50, then 1 to 749 cents, then
        // the rest.
        for (int i = 1; i < parts && left > Money::fromUnits(100); ++i) {
            const Money part = Money::fromUnits(between(1, static_cast<int>(left.units() / 100) - 1) * 100LL);
            split.push_back({forms[between(0, 4)], part});
            left -= part;
        }
        split.push_back({forms[between(0, 4)], left});
        return split;
    }

private:
    const Family& family_;
    std::mt19937 random_;
};

// Shared by both runs of a family: counts of outcomes, counts of refusals by cause, and one report
// for each fault.
struct Tally {
    std::map<Outcome, int> outcomes;
    std::map<QString, int> refusals;
    QStringList faults;
};

class FamilyRun {
public:
    // Each run has its own environment, model and random sequence; seeds 14 and 1402 are fixed, so
    // a run types the same documents each time.
    FamilyRun(const Family& family, bool tresDecimales, Tally& tally)
        : family_(family), random_(family, tresDecimales ? 14u : 1402u), tally_(tally)
    {
        // The printer id and the three-decimal flag are written to EMPRESA before printing is
        // installed and the model opens.
        env_.dm().ExecuteSQL("UPDATE EMPRESA SET IDIMPRESORA = ?, FLAGTRESDECIMALES = ?",
                             {family.idImpresora[tresDecimales ? 1 : 0], tresDecimales ? 1 : 0});
        // Both printer libraries are cleared so nothing loaded by an earlier run is reused; the
        // destructor clears them again for the next run.
        InterfazFiscal::instance().setLibrary(nullptr);
        setBematechLibrary(nullptr);
        installFiscalPrinting(model_);
        model_.open();
    }
    ~FamilyRun()
    {
        InterfazFiscal::instance().setLibrary(nullptr);
        setBematechLibrary(nullptr);
    }

    void document(int n)
    {
        // Messages are cleared for each document, so each outcome reads only its own refusals.
        env_.notes.messages.clear();
        const Outcome outcome = typeAndPrint(n);
        ++tally_.outcomes[outcome];
        // A document that was not printed is cancelled before the next one is typed.
        if (outcome != Outcome::Printed)
            model_.actCancelarExecute();
    }

private:
    Outcome typeAndPrint(int n)
    {
        QString typed;
        try {
            typed = type(n);
        } catch (const AppError& e) {
            // The first recorded message gives the cause; when there is none, the exception's own
            // message is used.
            ++tally_.refusals[causeOf(env_.notes.messages.value(0, e.message()))];
            return Outcome::RefusedWhileTyping;
        }
        const QString received = env_.dataFolder() + "/" + family_.received;
        const QString paper = env_.dataFolder() + "/" + family_.paper;
        // Sizes are taken before printing: growth of the received file shows the printer got
        // commands, and the tape is read only from its old end.
        const qint64 receivedBefore = fileSize(received);
        const qint64 paperBefore = fileSize(paper);
        model_.actImprimirExecute();
        if (!env_.notes.messages.isEmpty()) {
            const QString message = env_.notes.messages.join(" | ");
            ++tally_.refusals[causeOf(message)];
            // A refusal is clean only if the received file did not grow and the text is 'ERROR: '
            // followed by at least four more characters; anything else is a fault that carries the
            // typed document.
            if (fileSize(received) == receivedBefore && message.startsWith("ERROR: ") && message.size() > 10)
                return Outcome::RefusedBeforePrinting;
            tally_.faults << QString("%1 document %2: %3\n%4").arg(family_.name).arg(n).arg(message, typed);
            return Outcome::RefusedAfterSending;
        }
        // The database renders TOTAL as text, such as 9999999.90, so it is compared with the
        // tape's amount as a string.
        const QString stored =
            env_.dm().FastQuery("SELECT CAST(TOTAL AS VARCHAR(20)) FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?",
                                {model_.tbMovimiento.value("IDMOVIMIENTO")}).toString();
        const QString printed = printedTotal(paper, paperBefore);
        // Equal totals are not enough: the document number must also have moved off kEnProceso.
        if (printed == stored && model_.tbMovimiento.text("DOCUMENTO") != kEnProceso)
            return Outcome::Printed;
        tally_.faults << QString("%1 document %2: stored TOTAL %3, printed TOTAL %4\n%5")
                             .arg(family_.name)
                             .arg(n)
                             .arg(stored, printed, typed);
        return Outcome::TotalDiffers;
    }

    // Types one random document; returns what was typed, for a fault's report.
    QString type(int n)
    {
        model_.actNuevoExecute();
        Dataset& h = model_.tbMovimiento;
        const int kind = random_.kind();
        h.setValue("TRANSACCION", kind);
        h.setValue("IDT", QString("8-%1-456").arg(n));
        h.setValue("NOMBRECLIENTE", QString("CLIENTE %1").arg(n));
        // Kinds above 1 also get a fixed reference number, series and date.
        if (kind > 1) {
            h.setValue("DOCUMENTOREF", "0000153");
            h.setValue("SERIEREF", "ABC1234567890");
            h.setValue("FECHAREF", QDate(2024, 3, 15));
        }
        QString typed = QString("kind %1\n").arg(kind);
        const int lines = random_.between(1, 5);
        for (int i = 1; i <= lines; ++i) {
            const MovimientoModel::Line line{QString("A-%1").arg(i), random_.description(i), random_.quantity(),
                                             random_.price(), random_.arancel(), random_.discount()};
            typed += QString("line %1 \"%2\" quantity %3 price %4 rate %5 discount %6\n")
                         .arg(line.codigo, line.descripcion, line.cantidad.toString(), line.precio.toString())
                         .arg(line.idArancel)
                         .arg(line.descuento.toString());
            model_.appendLine(line);
        }
        const Money total = h.money("TOTAL");
        typed += "stored TOTAL " + total.toString(2) + "\n";
        // Payments are added only for a positive total; a zero or negative total goes to printing
        // with none.
        if (total > Money())
            for (const auto& [form, amount] : random_.payments(total))
                model_.appendPayment(form, amount);
        return typed;
    }

    const Family& family_;
    RandomDocuments random_;
    Tally& tally_;
    TestEnvironment env_;
    // env_ is declared before model_, so the model is built on an environment that already exists
    // and is destroyed before it.
    MovimientoModel model_{env_.dm()};
};

int documentsPerFamily()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TARNELKAV_PROPERTY_DOCUMENTS", &ok);
    // A missing, non-numeric, zero or negative setting gives the default of 200.
    return ok && n > 0 ? n : 200;
}

void checkFamily(const Family& family)
{
    Tally tally;
    const int documents = documentsPerFamily();
    // Half the documents run without the three-decimal switch and half with it, in two FamilyRuns
    // that share one tally.
    for (const bool tresDecimales : {false, true}) {
        FamilyRun run(family, tresDecimales, tally);
        for (int n = 1; n <= documents / 2; ++n)
            run.document(n);
    }
    // Integer halving drops the extra document of an odd count: 201 runs 100 per setting and
    // reports 200.
    std::cout << family.name << ": " << documents / 2 * 2 << " documents\n";
    for (const auto& [outcome, count] : tally.outcomes)
        std::cout << "  " << count << "  " << outcomeName(outcome) << '\n';
    std::cout << "  refusals by cause:\n";
    for (const auto& [cause, count] : tally.refusals)
        std::cout << "    " << count << "  " << cause.toStdString() << '\n';
    EXPECT_TRUE(tally.faults.isEmpty()) << tally.faults.mid(0, 5).join("\n\n").toStdString();
    // More than a quarter of all documents must print: with 200, at least 51.
    EXPECT_GT(tally.outcomes[Outcome::Printed], documents / 4) << "most documents print";
}
}

TEST(PrintedEqualsStored, HkaVirtualPrinter) { checkFamily(kHka); }
TEST(PrintedEqualsStored, SpoolerSimulator) { checkFamily(kSpooler); }
TEST(PrintedEqualsStored, BematechVirtualPrinter) { checkFamily(kBematech); }

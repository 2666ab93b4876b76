// The fiscal report requests, and the windows' logic on the virtual HKA and Bematech
// printers and the spooler simulator: what each button sends and the mark it leaves.
#include "BematechAccess.h"
#include "FiscalReportRequests.h"
#include "FiscalReportSender.h"
#include "HkaLibrary.h"
#include "InterfazFiscal.h"
#include "MemoriaAuditoria.h"
#include "MemoriaFiscal.h"
#include "QtPrinters.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "VirtualBematechPrinter.h"
#include "VirtualHkaPrinter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {
const QDate kToday(2024, 3, 15);

// The expected strings show the framing. Fiscal-memory numbers are padded to six digits, dates are
// written as day, month and two-digit year, and the report kind becomes a letter. For audit
// requests the second character depends on both the kind and the range type: kind 1 gives C by
// numbers and c by dates.
TEST(FiscalReportRequests, CommandsOfTheMemoryReports)
{
    const struct {
        QString actual, expected;
    } cases[] = {
        {memoriaFiscalPorNumeros(TipoReporte::Detallado, 12, 15), "I3A000012000015"},
        {memoriaFiscalPorFechas(TipoReporte::ResumenMensual, QDate(2024, 3, 1), QDate(2024, 3, 31)), "I2M010324310324"},
        {memoriaFiscalPorFechas(TipoReporte::ResumenTotales, QDate(2024, 3, 1), QDate(2024, 3, 1)), "I2S010324010324"},
        {auditoriaPorNumeros(1, 100, 120), "RC00001000000120"},
        {auditoriaPorFechas(1, QDate(2024, 3, 1), QDate(2024, 3, 2)), "Rc00103240020324"},
        {auditoriaPorFechas(13, QDate(2024, 3, 1), QDate(2024, 3, 31)), "R@00103240310324"},
        {auditoriaPorNumeros(13, 1, 2), "R*00000010000002"},
        {auditoriaPorNumeros(14, 0, 0), "RU00000000000000"},
        {auditoriaPorFechas(6, QDate(2024, 3, 1), QDate(2024, 3, 2)), "Rr00103240020324"},
        {auditoriaPorRuc("8-123-456"), "RK8-123-456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // Fifteen kinds, which the audit window lays out in two columns of 8 and 7.
    EXPECT_EQ(auditKinds().size(), 15u);
    EXPECT_STREQ(auditKinds()[10].caption, "Documento no Fiscal (Excepto RAM Clear, Copias y Reporte X)");
}

TEST(FiscalReportRequests, RangeFieldsAndSpoolerKinds)
{
    // An empty field counts as 0. Any text longer than the width throws, including twenty digits
    // against a width of eight, a value past any 64-bit integer.
    EXPECT_EQ(rangeNumber("", 6), 0);
    EXPECT_EQ(rangeNumber("000012", 6), 12);
    EXPECT_EQ(rangeNumber("999999", 6), 999999);
    EXPECT_THROW(rangeNumber("1000000", 6), AppError);
    EXPECT_THROW(rangeNumber("99999999999999999999", 8), AppError);
    // Only plain digits pass; a letter, a sign, a leading space or a decimal point is refused.
    EXPECT_TRUE(isRangeText("0123"));
    for (const char* bad : {"1a", "-1", " 1", "1.5"})
        EXPECT_FALSE(isRangeText(bad)) << bad;
    // Only kinds 0 to 2 have a spooler code; kinds 3 and 4 map to an empty string.
    const QString kinds[] = {"0", "1", "2", "", ""};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(spoolerKind(k), kinds[k]);
}

// One installation per test; each printer stand-in keeps its files in its data folder.
struct FiscalReports : ::testing::Test {
    TestEnvironment env;
    FiscalReports()
    {
        InterfazFiscal::instance().setLibrary(nullptr);
        setBematechLibrary(nullptr);
    }
    ~FiscalReports() override
    {
        InterfazFiscal::instance().setLibrary(nullptr);
        setBematechLibrary(nullptr);
    }
    QString file(const QString& relative)
    {
        QFile f(env.dataFolder() + "/" + relative);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString hkaJournal() { return file("hka/hka-journal.txt"); }
    QStringList hkaCommands()
    {
        // S1 entries are dropped, since none of the expected lists include them.
        QStringList sent = file("hka/hka-commands.log").split('\n', Qt::SkipEmptyParts);
        sent.removeAll("S1");
        return sent;
    }
    // The spooler's journal once it holds `text` (a detached run ends on its own).
    QString spoolerJournalWith(const QString& text)
    {
        // Polls every 20 ms for up to 10 seconds. The journal is returned either way, so a timeout
        // shows up as a failed check instead of a hang.
        const QDeadlineTimer deadline(10000);
        while (!file("spooler-journal.txt").contains(text) && !deadline.hasExpired())
            QThread::msleep(20);
        return file("spooler-journal.txt");
    }
};

TEST_F(FiscalReports, MemoryWindowsSendTheirCommandsAndThePrinterPrintsThem)
{
    // Model 3 writes to the virtual HKA printer's files under the data folder.
    MemoriaFiscal fiscal(3, kToday);
    ASSERT_EQ(fiscal.abrir(), "");
    ASSERT_TRUE(fiscal.botonesHabilitados());
    // The first date defaults to the day before today.
    EXPECT_EQ(fiscal.fechaInicial, kToday.addDays(-1));
    fiscal.rangoInicial = "12";
    fiscal.rangoFinal = "15";
    EXPECT_EQ(fiscal.imprimirPorNumeros(), "");
    fiscal.tipo = TipoReporte::ResumenMensual;
    fiscal.fechaInicial = QDate(2024, 3, 1);
    fiscal.fechaFinal = QDate(2024, 3, 31);
    EXPECT_EQ(fiscal.imprimirPorFechas(), "");
    // The last-document request sends the same command as an audit request of kind 14 over numbers
    // 0 to 0, as the command table shows.
    EXPECT_EQ(fiscal.imprimirUltimoDocumento(), "");

    MemoriaAuditoria audit(3, kToday);
    ASSERT_EQ(audit.abrir(), "");
    EXPECT_TRUE(audit.rangoFinalHabilitado());
    audit.tipo = 13;
    audit.rangoInicial = "1";
    audit.rangoFinal = "2";
    EXPECT_EQ(audit.imprimirPorNumeros(), "");
    audit.tipo = 1;
    audit.fechaInicial = QDate(2024, 3, 1);
    audit.fechaFinal = QDate(2024, 3, 2);
    EXPECT_EQ(audit.imprimirPorFechas(), "");
    audit.ruc = "8-123-456";
    EXPECT_EQ(audit.imprimirPorRuc(), "");
    EXPECT_EQ(audit.estadoDeMemoria(), "");

    // Each request sent exactly one command, in call order; the memory-state request is the single
    // "E".
    EXPECT_EQ(hkaCommands(), QStringList({"I3A000012000015", "I2M010324310324", "RU00000000000000",
                                          "R*00000010000002", "Rc00103240020324", "RK8-123-456", "E"}));
    const QString tape = hkaJournal();
    for (const char* mark : {"DEL 000012 AL 000015", "Resumen Mensual", "Ultimo Documento", "Todos los Documentos",
                             "DEL 01/03/2024 AL 02/03/2024", "8-123-456", "ESTADO DE LA MEMORIA"})
        EXPECT_TRUE(tape.contains(mark)) << mark;
    EXPECT_FALSE(tape.contains("RECHAZADO")) << tape.toStdString();
}

TEST_F(FiscalReports, XAndZLeaveTheirMarkOnEveryPrinterFamily)
{
    // Models 3, 14 and 5 reach the HKA, Bematech and spooler families, and each family writes its
    // own journal file.
    const FiscalReportSender hka(3);
    ASSERT_EQ(hka.verificarImpresora(), "");
    EXPECT_EQ(hka.reporte(ReportXZ::X), "");
    EXPECT_EQ(hka.reporte(ReportXZ::Z), "");
    EXPECT_TRUE(hkaJournal().contains("REPORTE X"));
    EXPECT_TRUE(hkaJournal().contains("REPORTE Z No. 0001"));

    const FiscalReportSender bematech(14);
    EXPECT_EQ(bematech.reporte(ReportXZ::X), "");
    EXPECT_EQ(bematech.reporte(ReportXZ::Z), "");
    EXPECT_TRUE(file("bematech/journal.txt").contains("LECTURA X"));
    EXPECT_TRUE(file("bematech/journal.txt").contains("REDUCCION Z"));

    const FiscalReportSender spooler(5);
    EXPECT_EQ(spooler.reporte(ReportXZ::X), "");
    EXPECT_TRUE(spoolerJournalWith("REPORTE X").contains("REPORTE X"));
    while (!QFile::exists(env.dataFolder() + "/outfiles/OUT_INFILE.TXT"))
        QThread::msleep(20);  // the detached run ends before the next exchange
    EXPECT_EQ(spooler.reporteConfirmado(ReportXZ::Z), "");
    EXPECT_TRUE(file("spooler-journal.txt").contains("REPORTE Z No. 0001"));

    // Model 0 belongs to no family, so the request is refused with an error naming it.
    EXPECT_TRUE(FiscalReportSender(0).reporte(ReportXZ::X).startsWith("ERROR: El modelo de impresora 0"));
}

// The data folder's virtual HKA printer, where the X or Z report command gets no answer:
// printed and the answer lost (then the printer answers again, or stays silent), or never
// reached.
enum class NoAnswer { LostAfterPrinting, LostThenSilent, NeverReached };

// Passes every call through to a virtual HKA printer in the data folder's hka subfolder. It
// injects a fault only around the two X and Z report commands.
class ReportWithoutAnswer : public fiscal::HkaLibrary {
public:
    ReportWithoutAnswer(const QString& dataFolder, NoAnswer how) : printer_(settingsIn(dataFolder)), how_(how) {}
    bool OpenFpctrl(const std::string& port) override { return printer_.OpenFpctrl(port); }
    bool CloseFpctrl() override { return printer_.CloseFpctrl(); }
    bool CheckFprinter() override { return printer_.CheckFprinter(); }
    bool ReadFpStatus(int& status, int& error) override { return printer_.ReadFpStatus(status, error); }
    bool UploadStatusCmd(int& status, int& error, const std::string& command, const std::string& file) override
    {
        return printer_.UploadStatusCmd(status, error, command, file);
    }
    bool SendCmd(int& status, int& error, const std::string& command) override
    {
        if (command != "I0X" && command != "I0Z")
            return printer_.SendCmd(status, error, command);
        // NeverReached turns answers off before the send. The other two cases set
        // loseAnswerAtCommand to 1 for this send.
        if (how_ == NoAnswer::NeverReached)
            printer_.setFaults({.noAnswer = true});
        else
            printer_.setFaults({.loseAnswerAtCommand = 1});
        const bool answered = printer_.SendCmd(status, error, command);
        // After the send the fault is reset and the printer answers again. Under LostThenSilent it
        // stays silent for whatever the sender asks next, so the counter cannot be read.
        printer_.setFaults({.noAnswer = how_ == NoAnswer::LostThenSilent});
        return answered;
    }

private:
    static fiscal::VirtualHkaSettings settingsIn(const QString& dataFolder)
    {
        fiscal::VirtualHkaSettings settings;
        settings.folder = QFile::encodeName(dataFolder + "/hka").toStdString();
        return settings;
    }
    fiscal::VirtualHkaPrinter printer_;
    NoAnswer how_;
};

TEST_F(FiscalReports, AReportWhoseAnswerWasLostIsJudgedByThePrintersCounter)
{
    const QString mayHavePrinted = " y no dice si lo imprimio: puede haberse impreso. Revise el papel de la impresora "
                                   "antes de intentarlo de nuevo.";
    struct Case {
        ReportXZ report;
        NoAnswer how;
        QString expected;
        const char* onTape;  // once
    } cases[] = {
        {ReportXZ::Z, NoAnswer::LostAfterPrinting, "", "REPORTE Z No. 0001"},
        {ReportXZ::X, NoAnswer::LostAfterPrinting, "", "REPORTE X No. 0001"},
        {ReportXZ::Z, NoAnswer::NeverReached,
         "ERROR: La impresora no respondio y el Reporte Z no se imprimio (su contador sigue en 1). Revise que este "
         "encendida y conectada e intentelo de nuevo.",
         "REPORTE Z No. 0001"},
        {ReportXZ::Z, NoAnswer::LostThenSilent, "ERROR: La impresora no respondio al Reporte Z" + mayHavePrinted,
         "REPORTE Z No. 0002"},
        {ReportXZ::X, NoAnswer::LostThenSilent, "ERROR: La impresora no respondio al Reporte X" + mayHavePrinted,
         "REPORTE X No. 0002"},
    };
    // The cases share one data folder, so the counters carry over. Case one prints Z 0001 and case
    // two prints X 0001. Case three never reaches the printer, so the tape keeps a single Z 0001.
    // Case four prints Z 0002, but the silent printer cannot confirm it, and case five does the
    // same with X 0002. Reordering the cases changes what each one expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        InterfazFiscal::instance().setLibrary(std::make_unique<ReportWithoutAnswer>(env.dataFolder(), c.how));
        const FiscalReportSender hka(3);
        ASSERT_EQ(hka.verificarImpresora(), "");
        EXPECT_EQ(hka.reporte(c.report), c.expected);
        // The report appears exactly once on the tape, so the lost answer did not lead to it being
        // sent again.
        EXPECT_EQ(hkaJournal().count(c.onTape), 1);
    }
}

TEST_F(FiscalReports, ABematechReportWithoutAnswerMayHavePrinted)
{
    fiscal::VirtualBematechSettings silent;
    silent.folder = QFile::encodeName(env.dataFolder() + "/bematech").toStdString();
    silent.failAtCall = 2;  // the port opens; the report's own call gets no answer
    silent.failCode = fiscal::BematechCode::CommunicationError;
    setBematechLibrary(std::make_unique<fiscal::VirtualBematechPrinter>(silent));
    // When the report's call goes unanswered, the result warns that the report may have printed
    // instead of claiming it failed.
    EXPECT_TRUE(FiscalReportSender(14).reporte(ReportXZ::Z).contains("puede haberse impreso. Revise el papel"));
}

TEST_F(FiscalReports, APrinterOutOfPaperIsReportedAndKeepsTheMemoryButtonsOff)
{
    settings().setText("printer/virtualPaperOut", "1");
    MemoriaFiscal fiscal(3, kToday);
    // The opening check passes on the printer's own error text and leaves the buttons off. A Z
    // report sent anyway is refused with that same text, and nothing prints.
    EXPECT_TRUE(fiscal.abrir().startsWith("ERROR : Fin de la entrega del papel."));
    EXPECT_FALSE(fiscal.botonesHabilitados());
    EXPECT_EQ(FiscalReportSender(3).reporte(ReportXZ::Z), "ERROR: Fin de la entrega del papel.");
    EXPECT_FALSE(hkaJournal().contains("REPORTE Z"));
}

TEST_F(FiscalReports, ARangeThatDoesNotFitIsRefusedBeforeAnythingIsSent)
{
    MemoriaFiscal fiscal(3, kToday);
    ASSERT_EQ(fiscal.abrir(), "");
    fiscal.rangoInicial = "1234567";
    // Seven digits against a width of six: the request fails before any command reaches the
    // printer, so the log stays empty.
    EXPECT_TRUE(fiscal.imprimirPorNumeros().startsWith("ERROR: El rango admite numeros de hasta 6 digitos"));
    EXPECT_EQ(hkaCommands(), QStringList());
}

TEST_F(FiscalReports, OnSpoolerModelsTheNumberButtonReprintsOneDocument)
{
    // A stored document for kind 1, number 57, which the spooler simulator reprints on request.
    QDir().mkpath(env.dataFolder() + "/spooler-sim-docs");
    QFile stored(env.dataFolder() + "/spooler-sim-docs/1-00000057.txt");
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("NOTA DE CREDITO 00000057\n");
    stored.close();

    // Model 14 takes the spooler reprint path here as well. The journal count reaches 2 on the
    // second model because both runs write to the same journal.
    for (int model : {5, 14}) {
        SCOPED_TRACE(model);
        MemoriaAuditoria audit(model, kToday);
        EXPECT_EQ(audit.abrir(), "");
        EXPECT_FALSE(audit.rangoFinalHabilitado());
        EXPECT_FALSE(audit.porFechasDisponible());
        audit.tipo = 1;
        audit.rangoInicial = "57";
        audit.rangoFinal = "";
        EXPECT_EQ(audit.imprimirPorNumeros(), "");
        // The reprint request carries the number padded to eight digits, and the final range is
        // left empty.
        EXPECT_EQ(file("infiles/INFILE.TXT"), "<BUSQUEDA_REIMPRESION,1,1,00000057>\r\n");
        EXPECT_EQ(file("spooler-journal.txt").count("COPIA\nNOTA DE CREDITO 00000057"), model == 5 ? 1 : 2);
        EXPECT_EQ(audit.imprimirPorFechas(), "");  // nothing to send
    }
    // No model in the loop sent any HKA command.
    EXPECT_EQ(hkaCommands(), QStringList());
}

TEST_F(FiscalReports, OnOtherModelsTheHkaCommandsReachNoPrinter)
{
    // The HKA memory commands are not for model 5. Opening succeeds, but the request returns an
    // error and the HKA tape gets no last document.
    MemoriaFiscal fiscal(5, kToday);
    EXPECT_EQ(fiscal.abrir(), "");
    EXPECT_FALSE(fiscal.entiendeLaImpresora());
    EXPECT_TRUE(fiscal.imprimirUltimoDocumento().startsWith("ERROR: "));
    EXPECT_FALSE(hkaJournal().contains("Ultimo Documento"));
}
}  // namespace

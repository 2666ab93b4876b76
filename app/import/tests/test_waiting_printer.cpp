// A file whose document the printer did not answer about after a crash: it waits in the drop
// folder, nothing else is taken or printed ahead of it, and with the printer back the next
// pass settles it from the counter, without a person.
#include "Database.h"
#include "DropFolder.h"
#include "HkaLibrary.h"
#include "ImportDesk.h"
#include "InstalledService.h"
#include "InterfazFiscal.h"
#include "PrintJournal.h"
#include "SentDocument.h"
#include "ServiceOutput.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {
void setPrinterAnswering(bool answering)
{
    settings().setText("printer/virtualNoAnswer", answering ? "0" : "1");
    InterfazFiscal::instance().setLibrary(nullptr);  // made again from the settings, same printer folder
}
}

TEST(WaitingPrinter, ANotPrintedFileWaitsThenIsTakenAgainAndPrintedOnce)
{
    ImportDesk d(1);
    const QDateTime morning = QDateTime::currentDateTime().addSecs(-3600);
    const QString first = d.drop("F1.txt", pipeLine("CLIENTE UNO"), morning);
    d.drop("F2.txt", pipeLine("CLIENTE DOS"), morning.addSecs(60));
    // As the program left it when it died while sending F1, before the first byte went out.
    const JournalEntry e = openSentDocument(*d.model, d.env.db(), first, "CLIENTE UNO", 0);
    const qlonglong entry = e.id;

    setPrinterAnswering(false);
    d.open();
    EXPECT_EQ(d.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {e.idMovimiento}).toString(),
              heldMarker(entry));
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(d.tick(), PassEnd::Waiting);
    EXPECT_TRUE(d.exists("F1.txt") && d.exists("F2.txt"));
    EXPECT_TRUE(d.printed.isEmpty());

    setPrinterAnswering(true);
    QStringList settled;  // what a service logs: the waiting document's fate, once
    QObject::connect(d.engine.get(), &ImportEngine::journalSettled, [&settled](const QString& line) { settled << line; });
    for (int pass = 0; pass < 10 && !d.ends.endsWith(PassEnd::Idle); ++pass)
        d.tick();
    EXPECT_EQ(settled.size(), 1) << settled.join("|").toStdString();
    EXPECT_TRUE(settled.value(0).contains("(F1.txt)") && settled.value(0).contains("se imprime de nuevo"))
        << settled.join("|").toStdString();
    EXPECT_EQ(d.printed, (QStringList{"F1.txt -> VIRTUAL000001 00000001", "F2.txt -> VIRTUAL000001 00000002"}));
    EXPECT_EQ(d.journal().count("FACTURA No."), 2);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO WHERE NOMBRECLIENTE = 'CLIENTE UNO'"), 1);
    EXPECT_EQ(PrintJournal(d.env.db()).entry(entry)->state, JournalState::NotPrinted);
    EXPECT_TRUE(QDir(d.folder()).entryList(QDir::Files).isEmpty());
}

// The program died right after the printer printed F1; started again with the printer off,
// --once ends with status 1, prints nothing and leaves both files; with the printer on, F1
// is found printed and F2 printed after it.
TEST(WaitingPrinter, TheServiceOnceEndsWithStatusOneWhileThePrinterIsAway)
{
    InstalledService s;
    ASSERT_EQ(s.run({"--upgrade-database"}), 0);
    const QDateTime morning = QDateTime::currentDateTime().addSecs(-3600);
    s.write("F1.txt", pipeLine("CLIENTE UNO"), morning);
    QString log;
    ASSERT_EQ(s.run({"--service", "--once"}, &log), 0) << log.toStdString();
    ASSERT_EQ(s.tape().count("FACTURA No."), 1);
    {
        InstalledService::prepareEngine();
        Database db("waiting-printer");
        db.open(s.data() + "/tarnelkav.fdb", "masterkey");
        db.inTransaction([&] {
            db.exec("UPDATE MOVIMIENTO SET DOCUMENTO = ? WHERE NOMBRECLIENTE = 'CLIENTE UNO'", {"EN PROCESO"});
            db.exec("UPDATE DIARIOIMPRESION SET ESTADO = 'ENVIANDO', DOCUMENTO = NULL, NOTA = NULL");
        });
    }
    s.write("F1.txt", pipeLine("CLIENTE UNO"), morning);
    s.write("F2.txt", pipeLine("CLIENTE DOS"), morning.addSecs(60));

    EXPECT_EQ(s.run({"--service", "--once"}, &log, false), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("F1.txt) espera a la impresora")) << log.toStdString();
    EXPECT_TRUE(log.contains("La impresora no responde; el servicio termina sin imprimir nada mas.")) << log.toStdString();
    EXPECT_EQ(s.files(), (QStringList{"F1.txt", "F2.txt"}));
    EXPECT_EQ(s.tape().count("FACTURA No."), 1);

    EXPECT_EQ(s.run({"--service", "--once"}, &log), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("F2.txt: impreso VIRTUAL000001 00000002")) << log.toStdString();
    EXPECT_FALSE(log.contains("EN DUDA")) << log.toStdString();
    EXPECT_TRUE(s.files().isEmpty());
    EXPECT_EQ(s.tape().count("FACTURA No."), 2);
    {
        Database db("waiting-printer-after");
        db.open(s.data() + "/tarnelkav.fdb", "masterkey");
        EXPECT_EQ(db.scalar("SELECT DOCUMENTO FROM MOVIMIENTO WHERE NOMBRECLIENTE = 'CLIENTE UNO'").toString(),
                  "VIRTUAL000001 00000001");
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM DIARIOIMPRESION WHERE ESTADO <> 'TERMINADO'").toInt(), 0);
    }
}

// The packaged service and the closing's Z report on one printer: a service with nothing left
// to print lets the port go, so the Z report gets the printer (a real port is one program's;
// the service used to hold it from its first document until it stopped).
TEST(WaitingPrinter, AnIdleServiceLetsTheZReportHaveThePrinter)
{
    InstalledService s;
    s.write("F1.txt", pipeLine("CLIENTE UNO"), QDateTime::currentDateTime().addSecs(-60));
    QProcess service;
    service.setProcessEnvironment(s.environment());
    service.start(TARNELKAV_PROGRAM, {"--service"});
    QString log;
    ASSERT_TRUE(waitForLogLine(service, log, "F1.txt: impreso")) << log.toStdString();

    QString report;
    int status = -1;
    for (int attempt = 0; attempt < 20 && status != 0; ++attempt) {  // the next idle pass, a second on
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        status = s.run({"--report", "z"}, &report);
    }
    service.terminate();
    service.waitForFinished(30000);
    EXPECT_EQ(status, 0) << report.toStdString();
    EXPECT_EQ(s.tape().count("REPORTE Z"), 1) << s.tape().toStdString();
}

// "Documentos en duda" on the offscreen platform: a dropped file whose document the printer
// could not account for waits in "EnDuda", is listed, and goes back to the drop folder when
// the operator says it did not come out; another is marked printed with its number.
#include "DropFolder.h"
#include "FiscalPrinting.h"
#include "HkaLibrary.h"
#include "ImportEngine.h"
#include "InterfazFiscal.h"
#include "MovimientoModel.h"
#include "PrintJournal.h"
#include "PrintReconciliation.h"
#include "SentDocument.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "TfrmDocumentosEnDuda.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct Desk {
    Desk()
    {
        settings().setText("installation/TipoInterfaz", "1");
        InterfazFiscal::instance().setLibrary(nullptr);
        installFiscalPrinting(model);
        engine = installImport(model);
        model.open();
    }
    ~Desk() { InterfazFiscal::instance().setLibrary(nullptr); }

    // A document of `file` sent to the printer, which has not said yet whether it printed it.
    JournalEntry sent(const QString& file, const QString& customer)
    {
        const QString path = QDir(dropFolder()).filePath(file);
        QDir().mkpath(dropFolder());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("1|8-123-456|X|D|||O|A-1|TORNILLO|2|12.50|0|7|0|0|0|0\n");
        f.close();
        return openSentDocument(model, env.db(), path, customer, lastInvoice);
    }

    // A document sent to the printer, after which the printer printed two documents: which
    // one is this cannot be told.
    qlonglong inDoubt(const QString& file, const QString& customer)
    {
        const JournalEntry e = sent(file, customer);
        for (int printed = 0; printed < 2; ++printed)
            for (const char* command : {"jRO", "jSO", " 000000100000001000|X| OTRO", "3", "101"})
                InterfazFiscal::instance().EnviarComando(command);
        lastInvoice += 2;
        reconcilePrintJournal(env.db(), 3);
        model.gotoMovimiento(e.idMovimiento);
        return e.idMovimiento;
    }

    TestEnvironment env;
    MovimientoModel model{env.dm()};
    std::shared_ptr<ImportEngine> engine;
    qint64 lastInvoice = 0;
};
}

TEST(DocumentosEnDuda, TheOperatorDecidesWithThePaperInHand)
{
    Desk desk;
    const qlonglong first = desk.inDoubt("F1.txt", "CLIENTE UNO");
    const qlonglong second = desk.inDoubt("F2.txt", "CLIENTE DOS");
    EXPECT_FALSE(QFile::exists(QDir(dropFolder()).filePath("F1.txt")));
    EXPECT_TRUE(QFile::exists(QDir(inDoubtFolder(dropFolder())).filePath("F1.txt")));

    TfrmDocumentosEnDuda window(desk.env.dm());
    window.show();
    ASSERT_EQ(window.doubts()->rowCount(), 2);
    EXPECT_EQ(window.doubts()->item(0, 3)->text(), "CLIENTE UNO");
    if (const QByteArray shots = qgetenv("TARNELKAV_SCREENSHOTS"); !shots.isEmpty()) {
        window.resize(1300, 500);
        window.grab().save(QString::fromLocal8Bit(shots) + "/documentos-en-duda.png");
    }

    window.doubts()->selectRow(0);
    desk.env.notes.confirmAnswers = {true};
    window.printAgain();
    EXPECT_TRUE(QFile::exists(QDir(dropFolder()).filePath("F1.txt")));  // taken again by the pass
    EXPECT_EQ(desk.env.dm().FastQuery("SELECT COUNT(*) FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {first}).toInt(), 0);
    ASSERT_EQ(window.doubts()->rowCount(), 1);

    window.doubts()->selectRow(0);
    desk.env.notes.inputAnswers = {QString("3")};
    window.markPrinted();
    EXPECT_EQ(desk.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {second}).toString(),
              "VIRTUAL000001 00000003");
    EXPECT_FALSE(QFile::exists(QDir(inDoubtFolder(dropFolder())).filePath("F2.txt")));  // it left, as printed
    EXPECT_EQ(window.doubts()->rowCount(), 0);
}

// The paper can only show the number after the one the printer had before the document: any
// other is asked about before it is stored.
TEST(DocumentosEnDuda, ANumberThatCannotFollowThePrintersLastIsQuestioned)
{
    Desk desk;
    const qlonglong id = desk.inDoubt("F1.txt", "CLIENTE UNO");
    TfrmDocumentosEnDuda window(desk.env.dm());
    window.doubts()->selectRow(0);

    desk.env.notes.inputAnswers = {QString("500")};
    desk.env.notes.confirmAnswers = {false};
    window.markPrinted();
    ASSERT_EQ(desk.env.notes.confirmations.size(), 1);
    EXPECT_TRUE(desk.env.notes.confirmations[0].contains("deberia decir 1, no 500"))
        << desk.env.notes.confirmations[0].toStdString();
    EXPECT_EQ(window.doubts()->rowCount(), 1);

    window.doubts()->selectRow(0);
    desk.env.notes.inputAnswers = {QString("1")};
    window.markPrinted();
    EXPECT_EQ(desk.env.notes.confirmations.size(), 1);
    EXPECT_EQ(desk.env.dm().FastQuery("SELECT DOCUMENTO FROM MOVIMIENTO WHERE IDMOVIMIENTO = ?", {id}).toString(),
              "VIRTUAL000001 00000001");
}

TEST(DocumentosEnDuda, ADocumentWaitingForThePrintersAnswerIsListedApart)
{
    Desk desk;
    desk.sent("F1.txt", "CLIENTE UNO");
    TfrmDocumentosEnDuda window(desk.env.dm());
    EXPECT_EQ(window.doubts()->rowCount(), 0);
    ASSERT_EQ(window.waiting()->rowCount(), 1);
    EXPECT_EQ(window.waiting()->item(0, 3)->text(), "CLIENTE UNO");

    reconcilePrintJournal(desk.env.db(), 3);  // the printer answers: it was not printed
    window.refresh();
    EXPECT_EQ(window.waiting()->rowCount(), 0);
}

TEST(DocumentosEnDuda, EnterOnAButtonPressesIt)
{
    Desk desk;
    TfrmDocumentosEnDuda window(desk.env.dm());
    window.show();
    QPushButton* printed = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == "Marcar impreso...")
            printed = b;
    ASSERT_NE(printed, nullptr);
    QTest::keyClick(printed, Qt::Key_Return);
    EXPECT_EQ(desk.env.notes.messages, QStringList{"Elija primero un documento de la lista."});
}

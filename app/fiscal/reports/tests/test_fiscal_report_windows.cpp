// The fiscal report windows as the operator meets them: what the range fields take, what
// the opening check leaves usable, and the question before a Z report.
#include "BematechAccess.h"
#include "HkaLibrary.h"
#include "InterfazFiscal.h"
#include "QtPrinters.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "TfrmIFMemoriaAuditoria.h"
#include "TfrmIFMemoriaFiscal.h"
#include "TfrmReporteXZ.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QDate kToday(2024, 3, 15);

struct FiscalWindows : ::testing::Test {
    TestEnvironment env;
    FiscalWindows() { InterfazFiscal::instance().setLibrary(nullptr); }
    ~FiscalWindows() override { InterfazFiscal::instance().setLibrary(nullptr); }
    template <class W>
    void opened(W& window)
    {
        window.show();
        QCoreApplication::processEvents();  // the opening check runs once the window is shown
    }
    QString tape()
    {
        QFile f(env.dataFolder() + "/hka/hka-journal.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(FiscalWindows, RangeFieldsTakeDigitsOnly)
{
    TfrmIFMemoriaFiscal window(3, kToday);
    opened(window);
    auto* range = window.findChild<QLineEdit*>("edtMontoIni");
    ASSERT_TRUE(range);
    range->clear();
    QTest::keyClicks(range, "1a2-3 4.");
    EXPECT_EQ(range->text(), "1234");
    EXPECT_TRUE(window.findChild<QPushButton*>("btnImprimirNumeros")->isEnabled());
}

TEST_F(FiscalWindows, APrinterThatIsNotReadyIsNamedAndItsMemoryButtonsStayOff)
{
    settings().setText("printer/virtualPaperOut", "1");
    TfrmIFMemoriaFiscal window(3, kToday);
    opened(window);
    ASSERT_EQ(env.notes.messages.size(), 1);
    EXPECT_TRUE(env.notes.messages[0].startsWith("ERROR : Fin de la entrega del papel."));
    for (const char* button : {"btnImprimirFechas", "btnImprimirNumeros", "btnUltimoDocumento"})
        EXPECT_FALSE(window.findChild<QPushButton*>(button)->isEnabled()) << button;
}

TEST_F(FiscalWindows, OnASpoolerModelTheAuditWindowTakesOneNumberAndNoDates)
{
    TfrmIFMemoriaAuditoria window(5, kToday);
    opened(window);
    EXPECT_TRUE(env.notes.messages.isEmpty());
    EXPECT_FALSE(window.findChild<QLineEdit*>("edtMontoFin")->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("btnImprimirFechas")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("btnImprimirNumeros")->isEnabled());
    EXPECT_TRUE(window.findChild<QWidget*>("notaHka")) << "the memory commands are HKA commands";
}

TEST_F(FiscalWindows, AZReportIsPrintedOnlyWhenTheOperatorSaysYes)
{
    TfrmReporteXZ window(3);
    opened(window);
    env.notes.confirmAnswers = {false, true};
    window.findChild<QPushButton*>("btnReporteZ")->click();
    EXPECT_FALSE(tape().contains("REPORTE Z"));
    window.findChild<QPushButton*>("btnReporteZ")->click();
    EXPECT_TRUE(tape().contains("REPORTE Z No. 0001"));
    EXPECT_EQ(env.notes.confirmations.size(), 2);
    EXPECT_TRUE(env.notes.messages.isEmpty());
}
}  // namespace

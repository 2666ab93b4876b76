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

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A fixed day keeps the date fields' defaults independent of when the tests run.
const QDate kToday(2024, 3, 15);

struct FiscalWindows : ::testing::Test {
    TestEnvironment env;
    // The fiscal interface's library is cleared at both ends, so a replacement set by one test
    // does not carry into the next.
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
        // A missing journal reads as an empty string, so contains checks fail when nothing was
        // printed.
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
    // Letters, the minus sign, the space and the point are dropped as they are typed; only the
    // four digits reach the field.
    QTest::keyClicks(range, "1a2-3 4.");
    EXPECT_EQ(range->text(), "1234");
    EXPECT_TRUE(window.findChild<QPushButton*>("btnImprimirNumeros")->isEnabled());
}

TEST_F(FiscalWindows, APrinterThatIsNotReadyIsNamedAndItsMemoryButtonsStayOff)
{
    // The virtual printer is set to be out of paper before the window opens, so the opening check
    // fails.
    settings().setText("printer/virtualPaperOut", "1");
    TfrmIFMemoriaFiscal window(3, kToday);
    opened(window);
    // The check's error arrives as a single message.
    ASSERT_EQ(env.notes.messages.size(), 1);
    EXPECT_TRUE(env.notes.messages[0].startsWith("ERROR : Fin de la entrega del papel."));
    for (const char* button : {"btnImprimirFechas", "btnImprimirNumeros", "btnUltimoDocumento"})
        EXPECT_FALSE(window.findChild<QPushButton*>(button)->isEnabled()) << button;
}

TEST_F(FiscalWindows, OnASpoolerModelTheAuditWindowTakesOneNumberAndNoDates)
{
    // Model 5 is a spooler model. An empty message list shows that its opening check passed, yet
    // the final number and the date button stay off because of the model.
    TfrmIFMemoriaAuditoria window(5, kToday);
    opened(window);
    EXPECT_TRUE(env.notes.messages.isEmpty());
    EXPECT_FALSE(window.findChild<QLineEdit*>("edtMontoFin")->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("btnImprimirFechas")->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>("btnImprimirNumeros")->isEnabled());
    EXPECT_TRUE(window.findChild<QWidget*>("notaHka")) << "the memory commands are HKA commands";
}

TEST_F(FiscalWindows, TheMemoryWindowsChoicesAreReachedByTabAndChosenWithTheArrows)
{
    TfrmIFMemoriaAuditoria window(5, kToday);
    opened(window);
    QApplication::setActiveWindow(&window);
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"; };
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    };
    // From the memory-state button, Tab wraps round to the top of the window, where the kinds are.
    window.findChild<QPushButton*>("btnEstadoMemoria")->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "rgTipo0") << "Tab goes on to the checked document kind";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "dtpIni") << "the kinds are one stop, then the dates, as the window shows them";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "rgTipo0");
    // Down moves to the next kind and checks it; Tab then leaves the group for the dates.
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "rgTipo1");
    EXPECT_TRUE(window.findChild<QRadioButton*>("rgTipo1")->isChecked()) << "the arrows choose";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "dtpIni");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "rgTipo1") << "Shift+Tab comes back to the kind chosen";
    // Shift+Tab from the kinds wraps back round to the memory-state button.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "btnEstadoMemoria");

    TfrmIFMemoriaFiscal fiscal(3, kToday);
    opened(fiscal);
    QApplication::setActiveWindow(&fiscal);
    fiscal.findChild<QRadioButton*>("rgTipoReporte0")->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "dtpIni") << "the fiscal memory window too goes from its choices to the dates below";
}

TEST_F(FiscalWindows, AZReportIsPrintedOnlyWhenTheOperatorSaysYes)
{
    TfrmReporteXZ window(3);
    opened(window);
    // One answer is consumed per click: the first question is answered no, the second yes.
    env.notes.confirmAnswers = {false, true};
    window.findChild<QPushButton*>("btnReporteZ")->click();
    EXPECT_FALSE(tape().contains("REPORTE Z"));
    window.findChild<QPushButton*>("btnReporteZ")->click();
    EXPECT_TRUE(tape().contains("REPORTE Z No. 0001"));
    // Both clicks asked the question, and neither produced a message, because the declined click
    // returns silently.
    EXPECT_EQ(env.notes.confirmations.size(), 2);
    EXPECT_TRUE(env.notes.messages.isEmpty());
}
}  // namespace

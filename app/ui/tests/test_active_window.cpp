// A message or dialog that closes gives the keys back to the window it came from, as a
// window manager would; on a till without one the function keys otherwise stopped working.
#include "ActiveWindowKeeper.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Shows a message over `parent` and closes it as the operator would, with Enter.
void answerMessage(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, "TarnelKAV", "Debe ingresar un valor en el campo Nombre.", QMessageBox::Ok,
                    parent);
    QTimer::singleShot(50, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
    box.exec();
    QTest::qWait(50);
}
}

TEST(ActiveWindowKeeper, AClosedMessageGivesTheKeysBackToItsWindow)
{
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    answerMessage(&window);
    ASSERT_EQ(QApplication::activeWindow(), nullptr) << "without a window manager nobody takes the keys back";

    const ActiveWindowKeeper keeper;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    answerMessage(&window);
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

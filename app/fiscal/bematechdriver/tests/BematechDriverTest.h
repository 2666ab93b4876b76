#pragma once
// Each Bematech driver test on a virtual printer of its own: folder, printer clock at
// 15/03/2024 10:30, program clock at 20/03/2024, pauses at zero, recorded messages.
#include "Notifier.h"
#include "PrintJob.h"
#include "QStringPrinter.h"
#include "RecordingPrintContext.h"
#include "VirtualBematechPrinter.h"
#include "WaitService.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BematechDriverTest : public ::testing::Test {
protected:
    BematechDriverTest();
    ~BematechDriverTest() override;

    fiscal::VirtualBematechSettings printerSettings() const;
    // Installs a printer with these settings as the program's library.
    fiscal::VirtualBematechPrinter& installPrinter(const fiscal::VirtualBematechSettings& settings);
    QString journal() const;
    // The logged calls of one library function, arguments as the printer received them.
    QStringList calls(const QString& function) const;

    QTemporaryDir dir_;
    RecordingNotifier notes_;
    InstantWaitService clock_;
    RecordingPrintContext context_;
    fiscal::VirtualBematechPrinter* printer_ = nullptr;

private:
    ScopedNotifier scopedNotifier_{notes_};
    WaitService* previousWait_ = nullptr;
};

PrintLine bematechLine(const QString& code, const QString& description, const char* quantity, const char* price,
                       const char* descuento = "0", int arancel = 1);
// An invoice of 2 x 12.50 and 1.5 x 10.00 less 10 %, untaxed, 38.50 paid in cash.
PrintJob bematechInvoice();
// The same as a credit note for 0001234 of 15/03/2024 on printer ABC1234567890.
PrintJob bematechCreditNote();

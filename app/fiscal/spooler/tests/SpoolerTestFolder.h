#pragma once
// Each spooler test in a folder of its own: working folder, "config.dat", settings file,
// pauses at zero, recorded messages, and the simulator's date fixed at 15/03/2024.
#include "Notifier.h"
#include "PrintJob.h"
#include "QStringPrinter.h"
#include "RecordingPrintContext.h"
#include "WaitService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class SpoolerTestFolder : public ::testing::Test {
public:
    SpoolerTestFolder();
    ~SpoolerTestFolder() override;

    QString path(const QString& relative) const { return dir_.path() + "/" + relative; }
    // Failure switches of the simulator, one "NAME=value" a line, in its spooler-sim.ini.
    void simulatorSwitches(const QString& lines) const;
    // Makes both spooler settings name `program`.
    void useSpoolerProgram(const QString& program) const;
    // A shell script that runs the simulator unless the request holds `marker`, in which
    // case it runs `action` instead.
    QString simulatorUnless(const QString& marker, const QString& action) const;
    QByteArray readBytes(const QString& relative) const;
    QString journal() const { return QString::fromUtf8(readBytes("spooler-journal.txt")); }
    QByteArray request() const { return readBytes("infiles/INFILE.TXT"); }

protected:

    QTemporaryDir dir_;
    RecordingNotifier notes_;
    InstantWaitService clock_;
    RecordingPrintContext context_;

private:
    ScopedNotifier scopedNotifier_{notes_};
    WaitService* previousWait_ = nullptr;
    QString previousFolder_;
};

QString simulatorProgram();

// An invoice of two items for CLIENTE DE PRUEBA, 8-123-456 DV 77, paid with group 1.
PrintJob sampleInvoice(int idImpresora);
// A credit note for 153 of 15/03/2024 on printer ABC1234567890.
PrintJob sampleCreditNote(int idImpresora);
PrintLine saleLine(const QString& code, const QString& description, const char* quantity, const char* price,
                   int arancel = 2, const char* descuento = "0");

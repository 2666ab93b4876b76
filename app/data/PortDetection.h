#pragma once
// Finding the fiscal printer's serial port: the USB serial adapters the printers use
// show up as tty devices bound to their driver.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Ports of every tty under <sysRoot>/class/tty whose device driver is pl2303 or cp210x,
// in device-name order. A device that an environment variable FISCAL_COM<n> points at
// is reported as "COM<n>"; any other as its device path ("/dev/ttyUSB0"). `sysRoot` is
// "/sys" in production; tests build a fake tree.
QStringList detectPrinterPorts(const QString& sysRoot = "/sys");

// One tty as the system lists it: its device name ("ttyUSB0") and the name of the driver it is
// bound to (empty when none).
struct TtyDevice {
    QString name;
    QString driver;
};

// The ports of the pl2303 and cp210x devices among `devices`, in their order, named as above
// with the FISCAL_COM<n> variables of `environment`.
QStringList printerPortsOf(const QList<TtyDevice>& devices, const QProcessEnvironment& environment);

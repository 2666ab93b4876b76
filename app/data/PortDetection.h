#pragma once
// Finding the fiscal printer's serial port: the USB serial adapters the printers use
// show up as tty devices bound to their driver.
#include <QString>
#include <QStringList>

// Ports of every tty under <sysRoot>/class/tty whose device driver is pl2303 or cp210x,
// in device-name order. A device that an environment variable FISCAL_COM<n> points at
// is reported as "COM<n>"; any other as its device path ("/dev/ttyUSB0"). `sysRoot` is
// "/sys" in production; tests build a fake tree.
QStringList detectPrinterPorts(const QString& sysRoot = "/sys");

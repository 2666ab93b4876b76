/*
 * Finds fiscal printer ports by listing the tty entries under sysfs and resolving each device's
 * driver link to a driver name. Devices bound to pl2303 or cp210x are kept. Each kept device is
 * named from a matching FISCAL_COM<n> variable or else by its /dev path.
 */
#include "PortDetection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
bool isPrinterDriver(const QString& driver)
{
    // Driver names are compared without regard to case.
    const QString name = driver.toLower();
    return name == "pl2303" || name == "cp210x";
}

// A port named through FISCAL_COM<n> keeps that number.
QString configuredPortFor(const QString& device, const QProcessEnvironment& env)
{
    static const QRegularExpression pattern("^FISCAL_COM(\\d+)$");
    for (const QString& key : env.keys()) {
        const auto m = pattern.match(key);
        // Only the file name of the variable's value is compared, so both "/dev/ttyUSB0" and
        // "ttyUSB0" match device ttyUSB0. The first matching key in the environment's order wins.
        if (m.hasMatch() && QFileInfo(env.value(key)).fileName() == device)
            return "COM" + m.captured(1);
    }
    return {};
}

QString portNameFor(const QString& device, const QProcessEnvironment& env)
{
    const QString configured = configuredPortFor(device, env);
    if (!configured.isEmpty())
        return configured;
    return "/dev/" + device;
}
}

QStringList printerPortsOf(const QList<TtyDevice>& devices, const QProcessEnvironment& environment)
{
    QStringList ports;
    for (const TtyDevice& device : devices)
        if (isPrinterDriver(device.driver))
            ports << portNameFor(device.name, environment);
    return ports;
}

QStringList detectPrinterPorts(const QString& sysRoot)
{
    QList<TtyDevice> devices;
    QDir ttys(sysRoot + "/class/tty");
    // QDir::Name sorts the entries by name, which gives the device-name order of the result.
    for (const QString& name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QFileInfo driverLink(ttys.filePath(name + "/device/driver"));
        // The canonical path follows the driver link, and its last part is the driver's name. A
        // tty with no driver link gets an empty driver and is dropped.
        devices << TtyDevice{name, driverLink.exists() ? QFileInfo(driverLink.canonicalFilePath()).fileName() : QString()};
    }
    return printerPortsOf(devices, QProcessEnvironment::systemEnvironment());
}

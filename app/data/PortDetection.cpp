#include "PortDetection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcessEnvironment>

namespace {
bool isPrinterDriver(const QString& driverLink)
{
    const QString driver = QFileInfo(QFileInfo(driverLink).canonicalFilePath()).fileName().toLower();
    return driver == "pl2303" || driver == "cp210x";
}

// A port named through FISCAL_COM<n> keeps that number.
QString configuredPortFor(const QString& device)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    static const QRegularExpression pattern("^FISCAL_COM(\\d+)$");
    for (const QString& key : env.keys()) {
        const auto m = pattern.match(key);
        if (m.hasMatch() && QFileInfo(env.value(key)).fileName() == device)
            return "COM" + m.captured(1);
    }
    return {};
}

QString portNameFor(const QString& device)
{
    const QString configured = configuredPortFor(device);
    if (!configured.isEmpty())
        return configured;
    return "/dev/" + device;
}
}

QStringList detectPrinterPorts(const QString& sysRoot)
{
    QStringList ports;
    QDir ttys(sysRoot + "/class/tty");
    const QStringList devices = ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& device : devices) {
        const QString driverLink = ttys.filePath(device + "/device/driver");
        if (QFileInfo(driverLink).exists() && isPrinterDriver(driverLink))
            ports << portNameFor(device);
    }
    return ports;
}

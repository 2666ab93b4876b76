// The serial port listing over arbitrary devices and environment. Each input line is either
// a variable ("FISCAL_COM3=/dev/ttyUSB0") or a device: its name, a tab, its driver.
#include "PortDetection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QList<TtyDevice> devices;
    QProcessEnvironment environment;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : text.split('\n')) {
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            environment.insert(line.left(equals), line.mid(equals + 1));
        else
            devices << TtyDevice{line.section('\t', 0, 0), line.section('\t', 1)};
    }
    const QStringList ports = printerPortsOf(devices, environment);
    if (ports.size() > devices.size())
        __builtin_trap();
    for (const QString& port : ports)
        if (!port.startsWith("COM") && !port.startsWith("/dev/"))
            __builtin_trap();
    return 0;
}

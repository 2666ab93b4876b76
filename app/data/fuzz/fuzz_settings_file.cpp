// Arbitrary bytes as a settings file: every problem names the file and its line, every
// value read keeps its line number, and every key read is found again in capitals.
#include "SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SettingsFile file = SettingsFile::parse(content, "fuzz.ini");
    for (const QString& problem : file.problems())
        if (!problem.startsWith(QString::fromUtf8("el archivo de configuración fuzz.ini, línea ")))
            std::abort();
    const qsizetype lines = content.count('\n') + 1;
    for (const SettingsEntry& entry : file.entries()) {
        if (entry.line < 1 || entry.line > lines)
            std::abort();
        // Letters outside ASCII may change length in capitals; those keys are looked up as read.
        const bool ascii = QStringView(entry.key).toLatin1() == entry.key.toUtf8();
        if (file.find(ascii ? entry.key.toUpper() : entry.key) != &entry)
            std::abort();
    }
    return 0;
}

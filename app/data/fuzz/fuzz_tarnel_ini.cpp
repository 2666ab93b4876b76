// Arbitrary bytes as "TARNEL.INI": the style is read from the first line without a blank
// and never holds a line break.
#include "StartupFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString style = styleFromIni(content);
    if (style.contains(' ') || style.contains('\n') || style.contains('\r'))
        std::abort();
    return 0;
}

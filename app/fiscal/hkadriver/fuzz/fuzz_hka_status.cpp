// "tfhka.res" as the printer library may leave it, read as the S1 and S2 status answers.
#include "Errors.h"
#include "HkaStatus.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString answer = firstAnswerLine(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        LeerS1(answer);
    } catch (const AppError&) {
        // A field that is not a number: the print stops with this text.
    }
    try {
        LeerS2(answer);
    } catch (const AppError&) {
    }
    return 0;
}

// "outfiles/OUT_INFILE.TXT" as a spooler program may leave it, read the way the driver reads
// its answers: status, date, registration number and the closing line's document number.
#include "Errors.h"
#include "SpoolerAnswer.h"

#include <cstddef>
#include <cstdint>

namespace {
void readAsTheDriverDoes(const QString& line)
{
    try {
        spoolerStatusText(answerInteger(line, 2));
    } catch (const AppError&) {
    }
    try {
        answerDate(line, 2);
    } catch (const AppError&) {
    }
    try {
        answerField(line, 3);
    } catch (const AppError&) {
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList lines = answerLines(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QString& line : lines) {
        answerFields(line);
        readAsTheDriverDoes(line);
    }
    return 0;
}

// Arbitrary bytes through the readers of the pipe-separated and comma-separated files.
// The first byte chooses the format (even: pipe, odd: comma); the rest is the file.
// A file is either refused with a message naming it, or gives a document with lines
// whose payments can be planned for any total.
#include "DelimitedDocument.h"
#include "Errors.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const DelimitedFormat format = data[0] % 2 == 0 ? DelimitedFormat::Pipe : DelimitedFormat::Comma;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        const ImportedDocument doc = readDelimitedDocument(bytes, "fuzz.txt", format, 2);
        if (doc.lines.isEmpty() || doc.header.isEmpty() || !doc.payments)
            std::abort();
        for (const char* total : {"0", "130.5", "-7", "999999999999.9999"})
            if (doc.payments(Money::parse(total).value()).isEmpty())
                std::abort();
    } catch (const AppError& e) {
        if (!e.message().contains("fuzz.txt"))
            std::abort();
    }
    return 0;
}

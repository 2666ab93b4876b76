// The answer buffers of the printer library: the date, the registration number and a
// counter, cut from the input at their widths (the rest of the input, if any, is ignored).
#include "BematechCalls.h"
#include "Errors.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
// The next `width` bytes of the input, as the library leaves them in a buffer of that width.
std::string nextBuffer(const std::uint8_t*& data, std::size_t& size, std::size_t width)
{
    const std::size_t taken = std::min(size, width);
    std::string buffer(reinterpret_cast<const char*>(data), taken);
    buffer.resize(width, ' ');
    data += taken;
    size -= taken;
    return buffer;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bematech_calls;
    const std::string date = nextBuffer(data, size, fiscal::kBematechDateWidth);
    const std::string serial = nextBuffer(data, size, fiscal::kBematechSerialWidth);
    const std::string counter = nextBuffer(data, size, fiscal::kBematechCounterWidth);
    try {
        printerDateOf(date);
    } catch (const AppError&) {
    }
    serialOf(serial);
    try {
        if (counterOf(counter) < 0)
            __builtin_trap();  // a negative number would become a document number
    } catch (const AppError&) {
    }
    return 0;
}

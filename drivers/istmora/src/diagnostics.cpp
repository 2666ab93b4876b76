/*
 * Writes one formatted line to standard output and flushes it, so each line appears at once even
 * when the output is buffered.
 */
#include <cstdarg>
#include <cstdio>

#include "link.h"

namespace istmora {

void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}

}  // namespace istmora

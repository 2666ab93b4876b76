/*
 * Escapes text for the call log one byte at a time and converts each printable byte to UTF-8 on
 * its own, which works because each Windows-1252 character is a single byte.
 */
#include "Windows1252.h"

#include "text_encoding.h"

#include <cstdio>

namespace fiscal::bematech {

namespace {
// Windows-1252 leaves these bytes without a character.
bool unassigned(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}
}  // namespace

std::string quotedForLog(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7F || unassigned(byte)) {
            // Room for \xNN and the terminator snprintf writes; a newline byte 0x0A is logged as
            // \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += ::windows1252ToUtf8(std::string_view(&ch, 1));
        }
    }
    return out + "\"";
}

}  // namespace fiscal::bematech

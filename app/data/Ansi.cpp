/*
 * Converts between Qt strings and Windows-1252 bytes one character at a time: code points below
 * 0x80 and from 0xA0 to 0xFF map to the byte of the same value and back, and bytes 0x80..0x9F go
 * through the one shared table.
 */
#include "Ansi.h"

namespace {
// 0x80..0x9F; 0 marks the five unassigned positions.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

QByteArray toAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        // Any other character is searched for in the table; with no match it becomes '?', so a CJK
        // character yields one '?' byte.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u)
                mapped = static_cast<char>(0x80 + i);
        out.append(mapped);
    }
    return out;
}

QString fromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Bytes 0x80..0x9F are looked up in the table; an entry of 0 leaves the byte's own code
        // point.
        if (u >= 0x80 && u <= 0x9F)
            out.append(QChar(kHigh[u - 0x80] ? kHigh[u - 0x80] : u));
        else
            out.append(QChar(u));
    }
    return out;
}

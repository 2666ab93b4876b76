/*
 * Turns printer time, seconds counted from 2000-01-02 00:00:00, into "YY/MM/DD hh:mm:ss" text,
 * using integer day arithmetic on civil dates with 1970-01-01 as day zero.
 */
#include <cstdio>

#include "link.h"

namespace istmora {
namespace {

// Days since 1970-01-01 for a civil date (proleptic Gregorian).
long daysFromCivil(long y, unsigned m, unsigned d) {
    // Counts years from March so the leap day falls last; an era is 400 years or 146097 days, and
    // 719468 moves day zero from 0000-03-01 to 1970-01-01.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::string printerDateText(std::uint32_t seconds) {
    static const long kEpochDays = daysFromCivil(2000, 1, 2);
    long year;
    unsigned month, day;
    // E.g. 90061 seconds is one whole day plus 3661, giving "00/01/03 01:01:01".
    civilFromDays(kEpochDays + static_cast<long>(seconds / 86400), year, month, day);
    const unsigned inDay = seconds % 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld/%02u/%02u %02u:%02u:%02u", (year - 2000) % 100, month, day,
                  inDay / 3600, inDay / 60 % 60, inDay % 60);
    return text;
}

}  // namespace istmora

/*
 * Converts a system clock reading into local calendar fields and formats them for the tape.
 */
#include "PrinterTime.h"

#include <cstdio>
#include <ctime>

namespace fiscal::hka {

PrinterTime localPrinterTime(std::chrono::system_clock::time_point when)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // struct tm counts years from 1900 and months from zero, hence the offsets.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string showDateTime(const PrinterTime& time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.day, time.month, time.year, time.hour,
                  time.minute, time.second);
    return text;
}

}  // namespace fiscal::hka

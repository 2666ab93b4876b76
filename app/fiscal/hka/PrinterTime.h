#pragma once

#include <chrono>
#include <string>

namespace fiscal::hka {

// The printer's clock reading, in local time.
struct PrinterTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

PrinterTime localPrinterTime(std::chrono::system_clock::time_point when);

std::string showDateTime(const PrinterTime& time);  // "DD/MM/YYYY HH:MM:SS"

}  // namespace fiscal::hka

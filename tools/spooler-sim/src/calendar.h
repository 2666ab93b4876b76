#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CalendarDate {
  int day = 1;
  int month = 1;
  int year = 1970;
};

// "DDMMYYYY", the date form of the request and answer files; nullopt unless a real date.
std::optional<CalendarDate> parseDdMmYyyy(std::string_view text);
std::string formatDdMmYyyy(const CalendarDate& date);
// "DD/MM/YYYY", for the journal.
std::string formatForReading(const CalendarDate& date);

// The printer's idea of now: today's date unless one is fixed, and the wall-clock time.
struct PrinterClock {
  CalendarDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;

  std::string timeHhMmSs() const;        // "HHMMSS"
  std::string timeForReading() const;    // "HH:MM:SS"
};

PrinterClock readPrinterClock(const std::optional<CalendarDate>& fixedDate);

/*
 * Converts between CalendarDate and its two text forms, and builds the PrinterClock from the local
 * wall clock. Parsing takes only an eight-character text whose day, month and year parts
 * parseDigits accepts and that names a real calendar day. Formatting zero-pads each part, so a
 * date always has a fixed width.
 */
#include "calendar.h"

#include <chrono>
#include <ctime>

#include "text_util.h"

std::optional<CalendarDate> parseDdMmYyyy(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  const auto day = parseDigits(text.substr(0, 2), 2);
  const auto month = parseDigits(text.substr(2, 2), 2);
  const auto year = parseDigits(text.substr(4, 4), 4);
  if (!day || !month || !year) return std::nullopt;
  // std::chrono::year_month_day::ok rejects impossible days: "29022023" gives nullopt, while
  // "29022024" is accepted as a leap day.
  const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(*year)),
                                        std::chrono::month(static_cast<unsigned>(*month)),
                                        std::chrono::day(static_cast<unsigned>(*day))};
  if (!ymd.ok()) return std::nullopt;
  return CalendarDate{static_cast<int>(*day), static_cast<int>(*month), static_cast<int>(*year)};
}

std::string formatDdMmYyyy(const CalendarDate& date) {
  return zeroPadded(date.day, 2) + zeroPadded(date.month, 2) + zeroPadded(date.year, 4);
}

std::string formatForReading(const CalendarDate& date) {
  return zeroPadded(date.day, 2) + "/" + zeroPadded(date.month, 2) + "/" + zeroPadded(date.year, 4);
}

std::string PrinterClock::timeHhMmSs() const {
  return zeroPadded(hour, 2) + zeroPadded(minute, 2) + zeroPadded(second, 2);
}

std::string PrinterClock::timeForReading() const {
  return zeroPadded(hour, 2) + ":" + zeroPadded(minute, 2) + ":" + zeroPadded(second, 2);
}

// A fixed date replaces only the date. Hour, minute and second always come from local time, where
// tm_mon counts from 0 and tm_year from 1900.
PrinterClock readPrinterClock(const std::optional<CalendarDate>& fixedDate) {
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  PrinterClock clock;
  clock.date = fixedDate.value_or(CalendarDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900});
  clock.hour = local.tm_hour;
  clock.minute = local.tm_min;
  clock.second = local.tm_sec;
  return clock;
}

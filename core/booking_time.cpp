/*
 * Turns picker choices into start instants and checks them against the minimum lead. The offered
 * days begin at the date reached by adding that lead to now, while a chosen start gets its year
 * from its month and then becomes an instant through the calendar.
 */
#include "core/booking_time.hpp"

#include <cmath>
#include <cstdio>

#include "core/constants.hpp"

namespace core {

std::string dayLabel(int weekday, int month, int day) {
  char buffer[48];
  // The name tables yield string views, so each is copied into a string to give %s a terminated
  // text.
  std::snprintf(buffer, sizeof buffer, "%s   %s %02d", std::string(weekdayName(weekday)).c_str(),
                std::string(monthName(month)).c_str(), day);
  return buffer;
}

std::vector<OfferedDay> offeredDays(const port::Calendar& calendar, double now) {
  const auto from = static_cast<std::int64_t>(std::floor(now)) + kMinimumLeadSeconds;
  const port::DateFields first = calendar.localFields(from);
  std::vector<OfferedDay> days;
  days.reserve(kOfferedDays);
  for (int i = 0; i < kOfferedDays; ++i) {
    // Noon of each day: no daylight-saving change moves it to another date.
    port::DateFields noon{first.year, first.month, first.day + i, 12, 0, 0};
    const port::DateFields fields = calendar.localFields(calendar.fromLocalFields(noon));
    days.push_back({fields.weekday, fields.month, fields.day, dayLabel(fields.weekday, fields.month, fields.day)});
  }
  return days;
}

// The remainder turns label 12 into 0, so 12 am gives 0, 12 pm gives 12 and 3 pm gives 15.
int hourOfDay(int hourLabel, bool pm) { return hourLabel % 12 + (pm ? 12 : 0); }

int yearOfMonth(const port::Calendar& calendar, double now, int month) {
  const port::DateFields today = calendar.localFields(static_cast<std::int64_t>(std::floor(now)));
  return month < today.month ? today.year + 1 : today.year;
}

std::int64_t startInstant(const port::Calendar& calendar, double now, const StartFields& start) {
  return calendar.fromLocalFields(
      {yearOfMonth(calendar, now, start.month), start.month, start.day, start.hour, start.minutes, 0});
}

bool startsFarEnoughAhead(std::int64_t start, double now) {
  return static_cast<double>(start) - now >= static_cast<double>(kMinimumLeadSeconds);
}

}  // namespace core

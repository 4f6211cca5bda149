/*
 * Does the date work for job texts in plain integer arithmetic, without asking the device's
 * calendar. utcFields splits an instant into calendar fields, the line functions format such
 * fields, and countdownText needs only a remaining time and a length. No state is kept.
 */
#include "core/job_dates.hpp"

#include <cstdio>
#include <utility>

#include "core/constants.hpp"

namespace core {
namespace {

// Hour 0..23 on the 12-hour clock, with its "AM"/"PM".
std::pair<int, const char*> twelveHour(int hour) {
  if (hour == 0) return {12, "AM"};
  if (hour < 12) return {hour, "AM"};
  if (hour == 12) return {12, "PM"};
  return {hour - 12, "PM"};
}

// C++ division rounds toward zero, so one is taken off when the signs differ and a remainder is
// left: -1 / 86400 gives -1, which keeps the seconds of the day within 0..86399.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

port::DateFields utcFields(std::int64_t epochSeconds) {
  const std::int64_t days = floorDiv(epochSeconds, 86400);
  std::int64_t rest = epochSeconds - days * 86400;
  // Days since 1970-01-01 to a civil date.
  const std::int64_t z = days + 719468;
  // An era is 400 Gregorian years, 146097 days, counted from a March 1 so that a leap day comes
  // last in its year.
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Taking the leap days out first lets the division by 365 give the year of the era, 0..399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  port::DateFields fields;
  fields.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  fields.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months count from March here, so January and February belong to the next calendar year: for
  // day 0, mp is 10, the month 1 and the year 1969 + 1.
  fields.year = static_cast<int>(yoe + era * 400 + (fields.month <= 2 ? 1 : 0));
  // Adding 7 offsets a negative remainder before 1970: day -1 gives 10 % 7 + 1 = 4, a Wednesday.
  fields.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday (5)
  fields.hour = static_cast<int>(rest / 3600);
  rest %= 3600;
  fields.minute = static_cast<int>(rest / 60);
  fields.second = static_cast<int>(rest % 60);
  return fields;
}

std::string listDateLine(const port::DateFields& start, int hours) {
  const auto [hour, half] = twelveHour(start.hour);
  char text[96];
  std::snprintf(text, sizeof text, "%s %d %d:%02d %s ( %d Hours )", std::string(monthName(start.month)).c_str(),
                start.day, hour, start.minute, half, hours);
  return text;
}

std::string longDateLine(int weekday, int month, int day, int hour24, int minutes, std::optional<int> hours) {
  const auto [hour, half] = twelveHour(hour24);
  char text[96];
  std::snprintf(text, sizeof text, "%s %s %d  %d:%02d %s", std::string(weekdayName(weekday)).c_str(),
                std::string(monthName(month)).c_str(), day, hour, minutes, half);
  std::string line = text;
  if (hours) line += " ( " + std::to_string(*hours) + " Hours )";
  return line;
}

std::string countdownText(std::int64_t diff, int lengthHours) {
  // For a 2-hour job, -7199 is in progress and -7200 completed.
  if (diff <= 0) return diff + static_cast<std::int64_t>(lengthHours) * 3600 <= 0 ? "COMPLETED" : "IN PROGRESS";
  const std::int64_t days = diff / 86400;
  const std::int64_t hours = (diff - days * 86400) / 3600;
  const std::int64_t minutes = (diff - days * 86400 - hours * 3600) / 60;
  return std::to_string(days) + " Day " + std::to_string(hours) + " Hrs " + std::to_string(minutes) + " Mins";
}

}  // namespace core

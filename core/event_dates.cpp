/*
 * Turns start times and remaining seconds into the lines that lists and detail views show.
 * `startOn` breaks an instant into local calendar fields, the two date lines format such fields on
 * a 12-hour clock, and the countdown functions work on plain seconds without a calendar.
 */
#include "core/event_dates.hpp"

#include <algorithm>
#include <cstdio>

#include "core/constants.hpp"

namespace core {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

std::string format(const char* pattern, auto... values) {
  char buffer[128];
  const int length = std::snprintf(buffer, sizeof buffer, pattern, values...);
  // `snprintf` returns the length the full text would have had, so the length is capped at the 127
  // characters the buffer can hold.
  return length < 0 ? std::string{} : std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

// The blank belongs to the zone, so an empty zone leaves no double space.
std::string zoneAfterTime(const std::string& zone) { return zone.empty() ? zone : " " + zone; }

}  // namespace

TwelveHour twelveHour(int hour24) {
  // Wraps any hour into 0..23, negative ones too: -1 becomes 23 (11 PM), 25 becomes 1 (1 AM).
  const int hour = ((hour24 % 24) + 24) % 24;
  if (hour == 0) return {12, "AM"};
  if (hour < 12) return {hour, "AM"};
  if (hour == 12) return {12, "PM"};
  return {hour - 12, "PM"};
}

StartFields startOn(const port::Calendar& calendar, std::int64_t epochSeconds) {
  const port::DateFields fields = calendar.localFields(epochSeconds);
  return {fields.weekday, fields.month, fields.day, fields.hour, fields.minute};
}

std::string listDateLine(const StartFields& start, int hours, const std::string& zone) {
  const TwelveHour clock = twelveHour(start.hour);
  // Hour 15, minute 5 on June 7 for 4 hours in zone "EST" gives "June 7 3:05 PM EST ( 4 Hours )".
  return format("%s %d %d:%02d %s%s ( %d Hours )", std::string(monthName(start.month)).c_str(), start.day,
                clock.hour, start.minutes, clock.half, zoneAfterTime(zone).c_str(), hours);
}

std::string longDateLine(const StartFields& start, std::optional<int> hours, const std::string& zone) {
  const TwelveHour clock = twelveHour(start.hour);
  std::string line = format("%s %s %d  %d:%02d %s%s", std::string(weekdayName(start.weekday)).c_str(),
                            std::string(monthName(start.month)).c_str(), start.day, clock.hour, start.minutes,
                            clock.half, zoneAfterTime(zone).c_str());
  if (hours) line += format(" ( %d Hours )", *hours);
  return line;
}

// Leftover seconds are dropped: 93784 gives "1 Day 2 Hrs 3 Mins", and anything under a minute
// shows all zeros.
std::string countdownText(std::int64_t remainingSeconds) {
  const std::int64_t days = remainingSeconds / kDay;
  const std::int64_t hours = (remainingSeconds - days * kDay) / kHour;
  const std::int64_t minutes = (remainingSeconds - days * kDay - hours * kHour) / 60;
  return std::to_string(days) + " Day " + std::to_string(hours) + " Hrs " + std::to_string(minutes) + " Mins";
}

std::string countdownStatus(std::int64_t remainingSeconds, int eventHours) {
  if (remainingSeconds > 0) return countdownText(remainingSeconds);
  // Time past the start is negative. A 5-hour event is in progress from 0 down to -17999 and
  // completed from -18000.
  if (remainingSeconds + static_cast<std::int64_t>(eventHours) * kHour <= 0) return "COMPLETED";
  return "IN PROGRESS";
}

}  // namespace core

/*
 * Converts between ISO 8601 text and epoch seconds. parseInstant moves one cursor through the text
 * field by field and gives up at the first mismatch; a text with a zone is worked out by plain day
 * arithmetic, one without goes to the calendar. instantText asks the calendar for the wall time
 * and the offset of the same instant and prints both.
 */
#include "platform/calendar/instant_text.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include <date/date.h>

namespace zones {
namespace {

// Reads exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> fixedNumber(std::string_view text, std::size_t& at, std::size_t digits) {
  if (text.size() < at + digits) return std::nullopt;
  int value = 0;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + digits, value);
  // The end check refuses a field cut short: "7:" read as two digits converts to 7 but stops one
  // character early.
  if (error != std::errc{} || end != first + digits) return std::nullopt;
  at += digits;
  return value;
}

// The end of the text counts as a mismatch, so callers need no length check of their own.
bool literal(std::string_view text, std::size_t& at, char expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<std::int64_t> parseInstant(std::string_view text, const port::Calendar& calendar) {
  std::size_t at = 0;
  const auto year = fixedNumber(text, at, 4);
  if (!year || !literal(text, at, '-')) return std::nullopt;
  const auto month = fixedNumber(text, at, 2);
  if (!month || !literal(text, at, '-')) return std::nullopt;
  const auto day = fixedNumber(text, at, 2);
  if (!day || !literal(text, at, 'T')) return std::nullopt;
  const auto hour = fixedNumber(text, at, 2);
  if (!hour || !literal(text, at, ':')) return std::nullopt;
  const auto minute = fixedNumber(text, at, 2);
  if (!minute) return std::nullopt;
  std::optional<int> second = 0;
  if (at < text.size() && text[at] == ':') {
    ++at;
    second = fixedNumber(text, at, 2);
    if (!second) return std::nullopt;
  }
  const date::year_month_day ymd{date::year{*year}, date::month(static_cast<unsigned>(*month)),
                                 date::day(static_cast<unsigned>(*day))};
  // ok() knows month lengths and leap years, so 2027-02-29 is refused; so is a leap second written
  // as 60.
  if (!ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

  if (at == text.size()) {
    return calendar.fromLocalFields({*year, *month, *day, *hour, *minute, *second});
  }
  int offsetSeconds = 0;
  if (text[at] == 'Z') {
    ++at;
  } else if (text[at] == '+' || text[at] == '-') {
    const int sign = text[at] == '-' ? -1 : 1;
    ++at;
    const auto offsetHours = fixedNumber(text, at, 2);
    if (!offsetHours || !literal(text, at, ':')) return std::nullopt;
    const auto offsetMinutes = fixedNumber(text, at, 2);
    if (!offsetMinutes || *offsetHours > 18 || *offsetMinutes > 59) return std::nullopt;
    offsetSeconds = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const std::int64_t days = date::sys_days(ymd).time_since_epoch().count();
  // The offset is what local time is ahead of UTC, hence subtracted: 23:30 at -08:00 gives 07:30
  // UTC on the next day.
  return days * 86400 + *hour * 3600 + *minute * 60 + *second - offsetSeconds;
}

std::string instantText(std::int64_t epochSeconds, const port::Calendar& calendar) {
  const port::DateFields f = calendar.localFields(epochSeconds);
  const int offset = calendar.utcOffsetSeconds(epochSeconds);
  const int magnitude = std::abs(offset);
  char text[40];
  // The sign is printed apart from the magnitude: -12600 seconds gives '-', 12600 / 3600 = 3 and
  // 1800 / 60 = 30, so "-03:30".
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", f.year, f.month, f.day, f.hour,
                f.minute, f.second, offset < 0 ? '-' : '+', magnitude / 3600, magnitude % 3600 / 60);
  return text;
}

}  // namespace zones

/*
 * Converts between epoch seconds and wall-clock fields in one time zone, chosen when the calendar
 * is built and shared by all conversions. Going out, the zone's offset is added to the instant;
 * coming back, the fields are first normalised to a local time and the offset is then subtracted.
 * With a null zone both directions work in plain UTC.
 */
#include "platform/qt/local_calendar.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <date/tz.h>

namespace desktop {
namespace {

// Tries TZ, then the system's current zone, then UTC by name. Null is left only when even UTC
// cannot be located, so the conversions have to check for it.
const date::time_zone* systemZone() {
  try {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
      try {
        // A leading colon is skipped, so ":Europe/Paris" is looked up as "Europe/Paris".
        return date::locate_zone(*tz == ':' ? tz + 1 : tz);
      } catch (const std::exception&) {
        // Not a zone name (a POSIX rule, say): ask the system.
      }
    }
    return date::current_zone();
  } catch (const std::exception&) {
  }
  std::fprintf(stderr, "desktop: cannot tell the local time zone, using UTC\n");
  try {
    return date::locate_zone("UTC");
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Rounds toward minus infinity where C++ division rounds toward zero: floorDiv(-1, 12) is -1, not
// 0. `b` must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

LocalCalendar::LocalCalendar() : zone_(systemZone()) {}

std::string LocalCalendar::zoneName() const {
  return zone_ != nullptr ? std::string(zone_->name()) : "UTC";
}

int LocalCalendar::utcOffsetSeconds(std::int64_t epochSeconds) const {
  if (zone_ == nullptr) return 0;
  const date::sys_seconds instant{std::chrono::seconds{epochSeconds}};
  return static_cast<int>(zone_->get_info(instant).offset.count());
}

port::DateFields LocalCalendar::localFields(std::int64_t epochSeconds) const {
  using namespace std::chrono;
  const date::sys_seconds instant{seconds{epochSeconds}};
  seconds offset{0};
  bool dst = false;
  if (zone_ != nullptr) {
    const date::sys_info info = zone_->get_info(instant);
    offset = info.offset;
    dst = info.save != minutes{0};
  }
  // Shifting by the offset before splitting makes the day change at local midnight rather than at
  // UTC midnight.
  const date::local_seconds local{(instant + offset).time_since_epoch()};
  const date::local_days day = date::floor<date::days>(local);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<seconds> clock{local - day};
  const date::local_days newYear{ymd.year() / date::January / 1};

  port::DateFields fields;
  fields.year = static_cast<int>(ymd.year());
  fields.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  fields.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  fields.hour = static_cast<int>(clock.hours().count());
  fields.minute = static_cast<int>(clock.minutes().count());
  fields.second = static_cast<int>(clock.seconds().count());
  // c_encoding() counts from Sunday as 0, so the field runs from 1 (Sunday) to 7 (Saturday).
  fields.weekday = static_cast<int>(date::weekday{day}.c_encoding()) + 1;
  fields.yearDay = static_cast<int>((day - newYear).count()) + 1;
  fields.isDst = dst;
  return fields;
}

std::int64_t LocalCalendar::fromLocalFields(const port::DateFields& fields) const {
  using namespace std::chrono;
  // Months roll into years; days to seconds add up from the first of that
  // month, so any of them may be out of range.
  const std::int64_t monthIndex = static_cast<std::int64_t>(fields.month) - 1;
  // Month 0 of 2024 has index -1, which gives year 2023 and month 12. The clamp keeps the year
  // within what date::year can hold.
  const std::int64_t year =
      std::clamp<std::int64_t>(fields.year + floorDiv(monthIndex, 12), -32000, 32000);
  const auto month = static_cast<unsigned>(monthIndex - floorDiv(monthIndex, 12) * 12 + 1);
  const date::local_days first{date::year{static_cast<int>(year)} / date::month{month} / 1};
  const date::local_seconds local = first + date::days{static_cast<std::int64_t>(fields.day) - 1} +
                                    hours{fields.hour} + minutes{fields.minute} +
                                    seconds{fields.second};
  if (zone_ == nullptr) return local.time_since_epoch().count();

  const date::local_info info = zone_->get_info(local);
  if (info.result == date::local_info::nonexistent) {
    return info.first.end.time_since_epoch().count();  // the instant the clocks jumped
  }
  // For a repeated time `first` holds the offset before the change: 02:30 with +2 h then +1 h
  // gives 00:30 UTC, not 01:30.
  return (local - info.first.offset).time_since_epoch().count();
}

}  // namespace desktop

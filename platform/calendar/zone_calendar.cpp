/*
 * Converts between epoch seconds and the wall time of one time zone, using the date library's zone
 * database. zone_ points at an entry that the database owns, and the conversions look up there the
 * offset in force at the time asked about. Going from an instant to fields has one answer; going
 * back must also settle wall times that occur twice or not at all.
 */
#include "platform/calendar/zone_calendar.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include <date/tz.h>

namespace zones {
namespace {

// locate_zone reports an unknown name by throwing; callers here get null instead.
const date::time_zone* findZone(const std::string& name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Rounds down where plain division rounds towards zero: -1 / 12 is 0, but floorDiv(-1, 12) is -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

ZoneCalendar::ZoneCalendar(const std::string& zoneName) {
  if (!setZone(zoneName)) {
    std::fprintf(stderr, "ZoneCalendar: unknown time zone \"%s\", using UTC\n",
                 zoneName.c_str());
    zone_ = findZone("UTC");
  }
}

bool ZoneCalendar::zoneExists(const std::string& zoneName) { return findZone(zoneName) != nullptr; }

bool ZoneCalendar::setZone(const std::string& zoneName) {
  const date::time_zone* zone = findZone(zoneName);
  // Leaves before zone_ is touched, so a failed switch keeps the current zone.
  if (zone == nullptr) return false;
  zone_ = zone;
  return true;
}

std::string ZoneCalendar::zoneName() const { return std::string(zone_->name()); }

std::string ZoneCalendar::zoneAbbreviation(std::int64_t epochSeconds) const {
  const date::sys_seconds instant{std::chrono::seconds{epochSeconds}};
  return zone_->get_info(instant).abbrev;
}

std::unique_ptr<port::Calendar> ZoneCalendar::otherZone(const std::string& zoneName) const {
  // Checked first because the constructor would quietly turn an unknown name into UTC.
  if (!zoneExists(zoneName)) return nullptr;
  return std::make_unique<ZoneCalendar>(zoneName);
}

int ZoneCalendar::utcOffsetSeconds(std::int64_t epochSeconds) const {
  const date::sys_seconds instant{std::chrono::seconds{epochSeconds}};
  return static_cast<int>(zone_->get_info(instant).offset.count());
}

port::DateFields ZoneCalendar::localFields(std::int64_t epochSeconds) const {
  using namespace std::chrono;
  const date::sys_seconds instant{seconds{epochSeconds}};
  const date::sys_info info = zone_->get_info(instant);
  const date::local_seconds local{(instant + info.offset).time_since_epoch()};
  // Floor rather than truncation keeps times before 1970 right: local second -1 falls on the day
  // before, at 23:59:59.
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
  // c_encoding counts from Sunday as 0, so the field runs from 1 for Sunday to 7 for Saturday.
  fields.weekday = static_cast<int>(date::weekday{day}.c_encoding()) + 1;
  fields.yearDay = static_cast<int>((day - newYear).count()) + 1;
  fields.isDst = info.save != minutes{0};
  return fields;
}

// Reads only the date and clock fields; weekday, yearDay and isDst have no influence on the
// result.
std::int64_t ZoneCalendar::fromLocalFields(const port::DateFields& fields) const {
  using namespace std::chrono;
  // Months roll into years first; days, hours, minutes and seconds then add
  // up from the first of that month, so any of them may be out of range.
  const std::int64_t monthIndex = static_cast<std::int64_t>(fields.month) - 1;
  // Month 0 has index -1, which floors to one year back and becomes month 12 below; month 13
  // becomes January of the next year. The clamp keeps the year within what date::year can hold.
  const std::int64_t year =
      std::clamp<std::int64_t>(fields.year + floorDiv(monthIndex, 12), -32000, 32000);
  const auto month = static_cast<unsigned>(monthIndex - floorDiv(monthIndex, 12) * 12 + 1);
  const date::local_days first{date::year{static_cast<int>(year)} / date::month{month} / 1};
  const date::local_seconds local = first + date::days{static_cast<std::int64_t>(fields.day) - 1} +
                                    hours{fields.hour} + minutes{fields.minute} +
                                    seconds{fields.second};

  const date::local_info info = zone_->get_info(local);
  switch (info.result) {
    case date::local_info::nonexistent:
      // Skipped by a forward change: the instant the clocks jumped.
      return info.first.end.time_since_epoch().count();
    case date::local_info::ambiguous:
    case date::local_info::unique:
    default:
      // For a repeated time, first is the period before the clocks went back, which gives the
      // earlier instant: 01:30 with offsets -7 h and then -8 h becomes 08:30 UTC, not 09:30.
      return (local - info.first.offset).time_since_epoch().count();
  }
}

}  // namespace zones

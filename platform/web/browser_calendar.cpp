/*
 * Passes calendar questions to the page's JavaScript functions: an empty `zone_` means the
 * browser's own zone, any other value the zone of that name. Instants cross as doubles and
 * broken-down times as plain integers.
 */
#include "platform/web/browser_calendar.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/web/browser_calls.hpp"

namespace web {
namespace {

// Takes over a string the caller must free, and gives an empty one for null.
std::string taken(char* text) {
  std::string copy(text != nullptr ? text : "");
  std::free(text);
  return copy;
}

// The positions must match the order in which the page's functions fill the array.
port::DateFields fieldsOf(const std::array<int, 9>& f) {
  return {.year = f[0], .month = f[1], .day = f[2], .hour = f[3], .minute = f[4], .second = f[5],
          .weekday = f[6], .yearDay = f[7], .isDst = f[8] != 0};
}

}  // namespace

port::DateFields BrowserCalendar::localFields(std::int64_t epochSeconds) const {
  std::array<int, 9> f{};
  if (zone_.empty()) {
    web_local_fields(static_cast<double>(epochSeconds), f.data());
  } else {
    web_zone_fields(zone_.c_str(), static_cast<double>(epochSeconds), f.data());
  }
  return fieldsOf(f);
}

std::int64_t BrowserCalendar::fromLocalFields(const port::DateFields& fields) const {
  const double instant =
      zone_.empty()
          ? web_from_local_fields(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second)
          : web_zone_from_fields(zone_.c_str(), fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                 fields.second);
  // Rounds down before 1970 as well: -0.5 becomes -1, where the cast alone would give 0.
  return static_cast<std::int64_t>(std::floor(instant));
}

int BrowserCalendar::utcOffsetSeconds(std::int64_t epochSeconds) const {
  if (zone_.empty()) return web_utc_offset(static_cast<double>(epochSeconds));
  return web_zone_offset(zone_.c_str(), static_cast<double>(epochSeconds));
}

std::string BrowserCalendar::zoneName() const { return zone_.empty() ? taken(web_zone_name()) : zone_; }

std::string BrowserCalendar::zoneAbbreviation(std::int64_t epochSeconds) const {
  // No branch is needed here, as this function takes "" for the browser's own zone.
  return taken(web_zone_abbreviation(zone_.c_str(), static_cast<double>(epochSeconds)));
}

std::unique_ptr<port::Calendar> BrowserCalendar::otherZone(const std::string& zoneName) const {
  // An empty name is refused first, since it would otherwise mean the browser's own zone.
  if (zoneName.empty() || web_zone_known(zoneName.c_str()) == 0) return nullptr;
  return std::make_unique<BrowserCalendar>(zoneName);
}

}  // namespace web

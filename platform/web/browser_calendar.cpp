#include "platform/web/browser_calendar.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/web/browser_calls.hpp"

namespace web {

port::DateFields BrowserCalendar::localFields(std::int64_t epochSeconds) const {
  std::array<int, 9> f{};
  web_local_fields(static_cast<double>(epochSeconds), f.data());
  return {.year = f[0], .month = f[1], .day = f[2], .hour = f[3], .minute = f[4], .second = f[5],
          .weekday = f[6], .yearDay = f[7], .isDst = f[8] != 0};
}

std::int64_t BrowserCalendar::fromLocalFields(const port::DateFields& fields) const {
  return static_cast<std::int64_t>(std::floor(
      web_from_local_fields(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second)));
}

int BrowserCalendar::utcOffsetSeconds(std::int64_t epochSeconds) const {
  return web_utc_offset(static_cast<double>(epochSeconds));
}

std::string BrowserCalendar::zoneName() const {
  char* name = web_zone_name();
  std::string zone(name);
  std::free(name);
  return zone;
}

}  // namespace web

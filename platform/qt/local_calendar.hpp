#pragma once

#include <cstdint>
#include <string>

#include "platform/port/calendar.hpp"

namespace date {
class time_zone;
}

namespace desktop {

// The calendar of the machine's own time zone (TZ, else /etc/localtime), from
// the system's zone data; UTC when the zone cannot be told. A wall time
// repeated when daylight saving ends is taken as its earlier instant.
class LocalCalendar final : public port::Calendar {
 public:
  LocalCalendar();

  port::DateFields localFields(std::int64_t epochSeconds) const override;
  std::int64_t fromLocalFields(const port::DateFields& fields) const override;
  int utcOffsetSeconds(std::int64_t epochSeconds) const override;
  std::string zoneName() const override;

 private:
  const date::time_zone* zone_ = nullptr;
};

}  // namespace desktop

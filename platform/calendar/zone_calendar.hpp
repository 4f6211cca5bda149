#pragma once

#include <cstdint>
#include <string>

#include "platform/port/calendar.hpp"

namespace date {
class time_zone;
}

namespace zones {

// The calendar of one IANA time zone, from the system's zone data.
// An ambiguous wall time (the hour repeated when daylight saving ends) is
// taken as its earlier instant.
class ZoneCalendar final : public port::Calendar {
 public:
  // An unknown zone falls back to UTC (and says so on stderr).
  explicit ZoneCalendar(const std::string& zoneName);

  // Switches to another zone; false, and nothing changes, for an unknown one.
  bool setZone(const std::string& zoneName);
  static bool zoneExists(const std::string& zoneName);

  port::DateFields localFields(std::int64_t epochSeconds) const override;
  std::int64_t fromLocalFields(const port::DateFields& fields) const override;
  int utcOffsetSeconds(std::int64_t epochSeconds) const override;
  std::string zoneName() const override;
  std::string zoneAbbreviation(std::int64_t epochSeconds) const override;
  std::unique_ptr<port::Calendar> otherZone(const std::string& zoneName) const override;

 private:
  const date::time_zone* zone_ = nullptr;
};

}  // namespace zones

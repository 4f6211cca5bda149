#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace port {

// Calendar fields of one instant. Months and days count from 1; weekday 1 is
// Sunday, as phone calendars count them.
struct DateFields {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 5;
  int yearDay = 1;
  bool isDst = false;
  friend bool operator==(const DateFields&, const DateFields&) = default;
};

// The device's own calendar in its local time zone. A seam so that tests fix
// the zone and the moment (dates across zones, leap days, year ends).
class Calendar {
 public:
  virtual ~Calendar() = default;

  // Breaks seconds since the epoch into local calendar fields.
  virtual DateFields localFields(std::int64_t epochSeconds) const = 0;

  // Turns local fields (year to second; weekday, yearDay and isDst ignored)
  // back into seconds since the epoch. Out-of-range fields roll over, so day
  // 32 of January is the 1st of February. A wall time that a daylight-saving
  // change skips is taken as the instant just after the gap.
  virtual std::int64_t fromLocalFields(const DateFields& fields) const = 0;

  // Seconds east of UTC at the given instant.
  virtual int utcOffsetSeconds(std::int64_t epochSeconds) const = 0;

  // Name of the zone, such as "America/Los_Angeles".
  virtual std::string zoneName() const = 0;

  // The zone's abbreviation at the given instant, as a clock names it:
  // "PST", "PDT", "JST" ("+04" for a zone that has none).
  virtual std::string zoneAbbreviation(std::int64_t epochSeconds) const = 0;

  // The calendar of another zone by its name (the zone of an event's place,
  // say), from the same zone data; null for a zone the data does not know.
  virtual std::unique_ptr<Calendar> otherZone(const std::string& zoneName) const = 0;
};

}  // namespace port

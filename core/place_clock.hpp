#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booking_time.hpp"
#include "core/event_dates.hpp"
#include "core/session.hpp"
#include "platform/port/calendar.hpp"

// The clock of an event's place. Every wall-clock time of an event is
// chosen and shown on it, whatever the device's zone, so that one booking
// reads the same on every device; where the device's own clock would read
// another time, the line names the place's zone ("6:00 PM PST").
namespace core {

class PlaceClock {
 public:
  // The place of `record`: an event or job as the lists hold it, or the
  // event being set up. Its zone by name ("timeZoneName"); else its offset
  // east of UTC ("timeZone", whole hours only); else the place is not known
  // (no address chosen yet) and the device's own clock stands in.
  PlaceClock(const port::Calendar& device, const Record& record);

  bool known() const { return place_ != nullptr; }
  const port::Calendar& calendar() const { return place_ ? *place_ : device_; }

  StartFields start(std::int64_t instant) const { return startOn(calendar(), instant); }
  // The place zone's abbreviation at `instant` ("PST") where the device's
  // clock then reads another time; "" where it reads the same.
  std::string zoneShown(std::int64_t instant) const;
  // The instant of a chosen start at the place, in the year of its month
  // on the place's calendar.
  std::int64_t instantOf(double now, const StartFields& chosen) const {
    return startInstant(calendar(), now, chosen);
  }

 private:
  const port::Calendar& device_;
  std::unique_ptr<port::Calendar> place_;
};

// The wall-clock start that the event being set up holds as "time"
// ({weekday, month, day, hour, minutes}), and that record of a start.
StartFields startFieldsOf(const Record& time);
Record timeRecord(const StartFields& start);

// The list date line of an event or job at its place (its "eventSeconds"
// and "eventLength"): "June 27 5:00 PM ( 4 Hours )".
std::string placeListDateLine(const port::Calendar& device, const Record& event);

// The long date line of the event being set up (its "time" at its place):
// "Tue Jan 5  6:30 PM ( 4 Hours )", its zone named where needed.
std::string setupDateLine(const port::Calendar& device, const Record& setup, double now,
                          std::optional<int> hours = std::nullopt);

}  // namespace core

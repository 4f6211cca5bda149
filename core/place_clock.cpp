/*
 * Finds the calendar of an event's place and writes the event's dates on it. The constructor tries
 * the zone's name, then its offset, and otherwise leaves place_ null, so that calendar() falls
 * back to the device's. The date lines build a PlaceClock for the record at hand and ask
 * zoneShown() whether the zone has to be named.
 */
#include "core/place_clock.hpp"

#include <cstdint>
#include <cstdlib>

#include "core/record_fields.hpp"

namespace core {
namespace {

constexpr std::int64_t kHour = 3600;

// The calendar of a place known by its offset alone: the zones "Etc/GMT+8"
// and friends (their sign is the other way round) hold whole hours only.
std::unique_ptr<port::Calendar> offsetZone(const port::Calendar& device, std::int64_t seconds) {
  // An offset of -28800 is -8 hours and gives "Etc/GMT+8"; 19800 leaves 1800 over, so there is no
  // such zone and the result is null.
  if (seconds % kHour != 0 || std::llabs(seconds) > 14 * kHour) return nullptr;
  const std::int64_t hours = seconds / kHour;
  if (hours == 0) return device.otherZone("Etc/UTC");
  return device.otherZone(std::string("Etc/GMT") + (hours < 0 ? "+" : "-") + std::to_string(std::llabs(hours)));
}

}  // namespace

// The device's calendar is held by reference and must outlive this clock.
PlaceClock::PlaceClock(const port::Calendar& device, const Record& record) : device_(device) {
  if (!record.is_object()) return;
  if (const std::string name = textOf(record, "timeZoneName"); !name.empty()) place_ = device.otherZone(name);
  // A marker for "no offset" that cannot be mistaken for 0, which is a real offset and means UTC.
  constexpr std::int64_t kNone = INT64_MIN;
  if (const std::int64_t offset = wholeOf(record, "timeZone", kNone); !place_ && offset != kNone) {
    place_ = offsetZone(device, offset);
  }
}

std::string PlaceClock::zoneShown(std::int64_t instant) const {
  // Offsets are compared at the instant itself, not the zones' names. For a place in Phoenix and a
  // device in Los Angeles, a July start shows no zone, as both are at UTC-7, while a January start
  // does.
  if (!place_ || place_->utcOffsetSeconds(instant) == device_.utcOffsetSeconds(instant)) return {};
  return place_->zoneAbbreviation(instant);
}

StartFields startFieldsOf(const Record& time) {
  return {intOf(time, "weekday", 1), intOf(time, "month", 1), intOf(time, "day", 1), intOf(time, "hour", 0),
          intOf(time, "minutes", 0)};
}

Record timeRecord(const StartFields& start) {
  return {{"weekday", start.weekday},
          {"month", start.month},
          {"day", start.day},
          {"hour", start.hour},
          {"minutes", start.minutes}};
}

std::string placeListDateLine(const port::Calendar& device, const Record& event) {
  const PlaceClock place(device, event);
  const std::int64_t start = wholeOf(event, "eventSeconds");
  return listDateLine(place.start(start), static_cast<int>(wholeOf(event, "eventLength")), place.zoneShown(start));
}

std::string setupDateLine(const port::Calendar& device, const Record& setup, double now, std::optional<int> hours) {
  const PlaceClock place(device, setup);
  // The instant is worked out below only to choose the zone's abbreviation; the line itself shows
  // the chosen fields unchanged.
  const StartFields start = startFieldsOf(setup.is_object() ? setup.value("time", Record::object()) : Record{});
  return longDateLine(start, hours, place.zoneShown(place.instantOf(now, start)));
}

}  // namespace core

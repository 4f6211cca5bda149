#pragma once

#include <memory>
#include <string>

#include "platform/port/calendar.hpp"

namespace web {

// The calendar of the browser's own time zone, through its Date and Intl, or
// of a zone named (an event's place), through Intl: a page has no
// time-zone files of its own.
class BrowserCalendar final : public port::Calendar {
 public:
  // Empty: the browser's own zone.
  explicit BrowserCalendar(std::string zone = {}) : zone_(std::move(zone)) {}

  port::DateFields localFields(std::int64_t epochSeconds) const override;
  std::int64_t fromLocalFields(const port::DateFields& fields) const override;
  int utcOffsetSeconds(std::int64_t epochSeconds) const override;
  std::string zoneName() const override;
  std::string zoneAbbreviation(std::int64_t epochSeconds) const override;
  std::unique_ptr<port::Calendar> otherZone(const std::string& zoneName) const override;

 private:
  std::string zone_;
};

}  // namespace web

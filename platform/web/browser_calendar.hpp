#pragma once

#include "platform/port/calendar.hpp"

namespace web {

// The calendar of the browser's own time zone, through its Date and Intl:
// a page has no time-zone files of its own.
class BrowserCalendar final : public port::Calendar {
 public:
  port::DateFields localFields(std::int64_t epochSeconds) const override;
  std::int64_t fromLocalFields(const port::DateFields& fields) const override;
  int utcOffsetSeconds(std::int64_t epochSeconds) const override;
  std::string zoneName() const override;
};

}  // namespace web

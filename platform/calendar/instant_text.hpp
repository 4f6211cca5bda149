#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/port/calendar.hpp"

namespace zones {

// Reads an instant written in ISO 8601 as a person types it on a command
// line: YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, then "Z", an offset
// (+HH:MM, -HH:MM) or nothing. Without a zone the time is a wall time of
// `calendar` (a time a daylight-saving change skips is taken as the instant
// just after the gap, a repeated one as the earlier). Nothing else is read:
// no other separators, out-of-range fields or trailing text.
std::optional<std::int64_t> parseInstant(std::string_view text, const port::Calendar& calendar);

// An instant as the wall time of `calendar` with its offset, in the form
// parseInstant reads: "2027-12-31T23:30:00-08:00".
std::string instantText(std::int64_t epochSeconds, const port::Calendar& calendar);

}  // namespace zones

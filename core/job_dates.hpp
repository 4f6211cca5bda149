#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/port/calendar.hpp"

// The date lines and the countdown text of the job cards and details.
namespace core {

// Calendar fields of an instant read as UTC (a start plus its place's
// offset gives the wall clock at the place).
port::DateFields utcFields(std::int64_t epochSeconds);

// The list date line: "June 27 5:00 PM ( 4 Hours )".
std::string listDateLine(const port::DateFields& start, int hours);

// The long date line "Tue Jan 5  6:30 PM ( 4 Hours )", or without hours
// "Tue Jan 5  6:30 PM".
std::string longDateLine(int weekday, int month, int day, int hour, int minutes, std::optional<int> hours);

// The countdown text for `diff` seconds to the start of an event of
// `lengthHours`: "2 Day 5 Hrs 30 Mins", "IN PROGRESS" or "COMPLETED".
std::string countdownText(std::int64_t diff, int lengthHours);

}  // namespace core

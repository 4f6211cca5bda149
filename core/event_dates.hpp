#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/port/calendar.hpp"

// The texts that the event and job lists and the booking screens show for
// a start time and a remaining time: one place for every list, so that they
// all read alike.
namespace core {

// An hour of the 24-hour clock as the app shows it: 0 is 12 AM, 1..11 AM as
// they are, 12 is 12 PM, 13..23 are 1..11 PM.
struct TwelveHour {
  int hour = 12;
  const char* half = "AM";  // "AM" or "PM"
};
TwelveHour twelveHour(int hour24);

// A wall-clock start: what `time` of the event being set up holds.
struct StartFields {
  int weekday = 1;  // 1 = Sunday
  int month = 1;    // 1..12
  int day = 1;
  int hour = 0;     // 0..23
  int minutes = 0;
};
// The start of an instant on a calendar (the device's, or an event place's:
// core/place_clock.hpp).
StartFields startOn(const port::Calendar& calendar, std::int64_t epochSeconds);

// The list date line: "June 27 5:00 PM ( 4 Hours )", with a zone named after
// the time where one is given: "June 27 5:00 PM PDT ( 4 Hours )".
std::string listDateLine(const StartFields& start, int hours, const std::string& zone = {});

// The long date line: "Tue Jan 5  6:30 PM ( 4 Hours )", or without hours
// "Tue Jan 5  6:30 PM" (two blanks after the day in both); a zone given is
// named after the time: "Tue Jan 5  6:30 PM PST".
std::string longDateLine(const StartFields& start, std::optional<int> hours = std::nullopt,
                         const std::string& zone = {});

// The countdown text of a remaining time in seconds: "2 Day 5 Hrs 30 Mins"
// (the words never change with the number). Meant for a time still ahead.
std::string countdownText(std::int64_t remainingSeconds);

// The status line of a list card from its remaining time: the countdown
// while the start is ahead, "IN PROGRESS" from the start, "COMPLETED" once
// the event's hours have run out.
std::string countdownStatus(std::int64_t remainingSeconds, int eventHours);

}  // namespace core

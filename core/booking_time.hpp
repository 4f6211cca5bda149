#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/event_dates.hpp"
#include "platform/port/calendar.hpp"

// When a booking may start, on the device's clock: the days the date picker
// offers, the year of a chosen day, the start instant of a chosen date and
// time, and the rule that an event starts at least 6 hours ahead.
namespace core {

inline constexpr std::int64_t kMinimumLeadSeconds = 6 * 3600;
inline constexpr int kOfferedDays = 60;

// One day the picker offers.
struct OfferedDay {
  int weekday = 1;  // 1 = Sunday
  int month = 1;
  int day = 1;
  std::string label;  // "Tue   Jan 05"
};

// The picker's day label: weekday, three blanks, month, the day in two digits.
std::string dayLabel(int weekday, int month, int day);

// The 60 calendar days from the date, on the device's clock, of the instant
// 6 hours after `now`, each with its own weekday and month (leap days
// included; the run goes on into the next year past December).
std::vector<OfferedDay> offeredDays(const port::Calendar& calendar, double now);

// The hour on the 24-hour clock of a picker hour label (1..12) and half.
int hourOfDay(int hourLabel, bool pm);

// The year of a chosen month: this year, or the next one when the month is
// earlier than the current month (the offered days span at most 60 days).
int yearOfMonth(const port::Calendar& calendar, double now, int month);

// The instant, on the device's clock, of a chosen start (seconds 0) in the
// year of its month.
std::int64_t startInstant(const port::Calendar& calendar, double now, const StartFields& start);

// The start lies at least 6 hours after `now`.
bool startsFarEnoughAhead(std::int64_t start, double now);

}  // namespace core

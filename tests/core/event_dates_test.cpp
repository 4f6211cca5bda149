// The date lines and the countdown text that every list and booking screen
// shows: the 12-hour clock, the list line on a zone's clock and with its
// zone named, the long line with and without hours, the countdown and the
// state that follows it.

#include "core/event_dates.hpp"

#include <gtest/gtest.h>

#include "platform/calendar/zone_calendar.hpp"

namespace {

// 2027-06-28 00:00:00 UTC, that is 27 June 17:00 in Los Angeles (UTC-7).
constexpr std::int64_t kJune28Utc = 1'814'140'800;

// Hours 0 and 12 both show as 12, so only the half tells midnight from noon. The rows stand on
// both sides of each change: 11 gives 11 AM, 12 gives 12 PM and 13 wraps to 1 PM.
TEST(TwelveHourClock, HoursOfTheDay) {
  const struct {
    int hour24;
    int hour;
    const char* half;
  } rows[] = {{0, 12, "AM"}, {1, 1, "AM"}, {11, 11, "AM"}, {12, 12, "PM"}, {13, 1, "PM"}, {23, 11, "PM"}};
  for (const auto& row : rows) {
    const core::TwelveHour clock = core::twelveHour(row.hour24);
    EXPECT_EQ(clock.hour, row.hour) << row.hour24;
    EXPECT_STREQ(clock.half, row.half) << row.hour24;
  }
}

// Each row passes through two steps: startOn turns the instant into date fields on the zone's
// clock, and listDateLine writes them without weekday or year. The first three rows share one
// instant, so only the zone can move the date. For the half past six row, 25 and a half hours
// after kJune28Utc is 01:30 UTC on the 29th, which is 18:30 on the 28th at UTC-7.
TEST(ListDateLine, ShowsTheWallClockOfTheZone) {
  const struct {
    const char* what;
    const char* zone;
    std::int64_t eventSeconds;
    int hours;
    const char* line;
  } rows[] = {
      {"evening in Los Angeles, the next day in UTC", "America/Los_Angeles", kJune28Utc, 4,
       "June 27 5:00 PM ( 4 Hours )"},
      {"the same instant in New York", "America/New_York", kJune28Utc, 4, "June 27 8:00 PM ( 4 Hours )"},
      {"the same instant at UTC", "UTC", kJune28Utc, 4, "June 28 12:00 AM ( 4 Hours )"},
      {"noon", "America/Los_Angeles", kJune28Utc + 19 * 3600, 3, "June 28 12:00 PM ( 3 Hours )"},
      {"five past midnight", "America/Los_Angeles", kJune28Utc + 7 * 3600 + 300, 8, "June 28 12:05 AM ( 8 Hours )"},
      {"half past six in the evening", "America/Los_Angeles", kJune28Utc + 3600 * 25 + 1800, 5,
       "June 28 6:30 PM ( 5 Hours )"},
      {"east of UTC, half an hour off", "Australia/Darwin", kJune28Utc, 6, "June 28 9:30 AM ( 6 Hours )"},
      // 2028-02-29 20:15 at UTC-8.
      {"a leap day", "America/Los_Angeles", 1'835'496'900, 3, "Feb 29 8:15 PM ( 3 Hours )"},
      {"September's long name", "UTC", 1'820'332'800, 4, "Sept 7 4:00 PM ( 4 Hours )"},
      {"July's long name", "UTC", 1'815'091'200, 4, "July 9 12:00 AM ( 4 Hours )"},
  };
  for (const auto& row : rows) {
    const zones::ZoneCalendar calendar(row.zone);
    EXPECT_EQ(core::listDateLine(core::startOn(calendar, row.eventSeconds), row.hours), row.line) << row.what;
  }
}

// The zone's name stands between AM or PM and the bracket with the hours, and ends the line when
// no hours are given.
TEST(ListDateLine, NamesAZoneAfterTheTime) {
  EXPECT_EQ(core::listDateLine({1, 6, 27, 17, 0}, 4, "PDT"), "June 27 5:00 PM PDT ( 4 Hours )");
  EXPECT_EQ(core::longDateLine({3, 1, 5, 18, 30}, 4, "PST"), "Tue Jan 5  6:30 PM PST ( 4 Hours )");
  EXPECT_EQ(core::longDateLine({3, 1, 5, 18, 30}, std::nullopt, "JST"), "Tue Jan 5  6:30 PM JST");
}

TEST(LongDateLine, WithAndWithoutHours) {
  const struct {
    // Filled in by hand as weekday, month, day, hour and minutes, with weekday 1 for Sunday and 7
    // for Saturday, so these rows test the wording without a calendar.
    core::StartFields start;
    std::optional<int> hours;
    const char* line;
  } rows[] = {
      {{3, 1, 5, 18, 30}, 4, "Tue Jan 5  6:30 PM ( 4 Hours )"},
      {{3, 1, 5, 18, 30}, std::nullopt, "Tue Jan 5  6:30 PM"},
      {{1, 2, 29, 0, 0}, std::nullopt, "Sun Feb 29  12:00 AM"},
      {{7, 12, 31, 12, 0}, 8, "Sat Dec 31  12:00 PM ( 8 Hours )"},
      {{5, 6, 10, 9, 5}, 3, "Thu June 10  9:05 AM ( 3 Hours )"},
  };
  for (const auto& row : rows) EXPECT_EQ(core::longDateLine(row.start, row.hours), row.line);
}

TEST(LongDateLine, StartOnTheDevicesClock) {
  zones::ZoneCalendar calendar("America/Los_Angeles");
  // 2027-01-06 02:30 UTC: Tuesday 5 January, 18:30 in Los Angeles.
  const core::StartFields start = core::startOn(calendar, 1'799'202'600);
  EXPECT_EQ(core::longDateLine(start, 4), "Tue Jan 5  6:30 PM ( 4 Hours )");
  // Changes the zone of the same calendar in place, so the next startOn reads the same instant on
  // London's clock, which is at UTC in January.
  ASSERT_TRUE(calendar.setZone("Europe/London"));
  EXPECT_EQ(core::longDateLine(core::startOn(calendar, 1'799'202'600)), "Wed Jan 6  2:30 AM");
}

// Whole days are taken out first, then hours, then minutes, and leftover seconds are dropped:
// 86399 is 23 hours, 59 minutes and 59 seconds. The labels stay the same for every number, and
// days are not gathered into months.
TEST(CountdownText, DaysHoursAndMinutesLeft) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } rows[] = {
      {86400 + 3600 + 60 + 1, "1 Day 1 Hrs 1 Mins"},
      {86399, "0 Day 23 Hrs 59 Mins"},
      {59, "0 Day 0 Hrs 0 Mins"},
      {60, "0 Day 0 Hrs 1 Mins"},
      {3600, "0 Day 1 Hrs 0 Mins"},
      {86400, "1 Day 0 Hrs 0 Mins"},
      {2 * 86400 + 5 * 3600 + 30 * 60, "2 Day 5 Hrs 30 Mins"},
      {45 * 86400 + 59, "45 Day 0 Hrs 0 Mins"},
  };
  for (const auto& row : rows) EXPECT_EQ(core::countdownText(row.seconds), row.text) << row.seconds;
}

TEST(CountdownStatus, CountdownThenInProgressThenCompleted) {
  const struct {
    // Seconds left until the start, zero or negative once it has come. With 4 hours the event is
    // in progress from 0 down to -14399 and completed at exactly -14400, while 5 hours keep it in
    // progress there.
    std::int64_t diff;
    int hours;
    const char* status;
  } rows[] = {
      {1, 4, "0 Day 0 Hrs 0 Mins"},
      {0, 4, "IN PROGRESS"},
      {-1, 4, "IN PROGRESS"},
      {-4 * 3600 + 1, 4, "IN PROGRESS"},
      {-4 * 3600, 4, "COMPLETED"},
      {-4 * 3600, 5, "IN PROGRESS"},
      {-400 * 86400, 8, "COMPLETED"},
  };
  for (const auto& row : rows) EXPECT_EQ(core::countdownStatus(row.diff, row.hours), row.status) << row.diff;
}

}  // namespace

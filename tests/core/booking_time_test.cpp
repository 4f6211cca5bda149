// When a booking may start: the days the date picker offers, the year of a
// chosen month, the 24-hour clock of the wheels, the 6-hour rule, and what
// the booking sliders stand for.

#include "core/booking_time.hpp"

#include <gtest/gtest.h>

#include "core/booking_sliders.hpp"
#include "platform/calendar/zone_calendar.hpp"

namespace {

struct BookingTime : ::testing::Test {
  // Seconds of a local date and time in the calendar's zone. A double, so that a test can add half
  // a second to it.
  double at(int year, int month, int day, int hour, int minute) {
    return static_cast<double>(calendar.fromLocalFields({year, month, day, hour, minute, 0}));
  }
  zones::ZoneCalendar calendar{"America/Los_Angeles"};
};

TEST_F(BookingTime, TheFirstDayIsTheDateSixHoursAhead) {
  // 20:00 plus six hours is 02:00 on the 6th, so the 5th is no longer offered. From 17:59 the sum
  // is 23:59, still the 5th, and the 60th day counted from there is March 5.
  const auto evening = core::offeredDays(calendar, at(2027, 1, 5, 20, 0));
  ASSERT_EQ(evening.size(), 60u);
  EXPECT_EQ(evening.front().label, "Wed   Jan 06");
  const auto afternoon = core::offeredDays(calendar, at(2027, 1, 5, 17, 59));
  EXPECT_EQ(afternoon.front().label, "Tue   Jan 05");
  EXPECT_EQ(afternoon[1].label, "Wed   Jan 06");
  EXPECT_EQ(afternoon.back().label, "Fri   Mar 05");
}

TEST_F(BookingTime, ALeapYearOffersTheTwentyNinthOfFebruary) {
  const auto days = core::offeredDays(calendar, at(2028, 2, 20, 9, 0));
  const auto leap = std::find_if(days.begin(), days.end(), [](const auto& d) { return d.month == 2 && d.day == 29; });
  ASSERT_NE(leap, days.end());
  EXPECT_EQ(leap->label, "Tue   Feb 29");
  EXPECT_EQ((leap - 1)->label, "Mon   Feb 28");
  EXPECT_EQ((leap + 1)->label, "Wed   Mar 01");
  // Weekdays count from Sunday as 1, so Wednesday is 4. The first value of the StartFields in the
  // later tests follows the same count.
  EXPECT_EQ((leap + 1)->weekday, 4);
  // Across the change to daylight saving time (12 March) the days run on.
  const auto march = std::find_if(days.begin(), days.end(), [](const auto& d) { return d.month == 3 && d.day == 13; });
  ASSERT_NE(march, days.end());
  EXPECT_EQ(march->label, "Mon   Mar 13");
  EXPECT_EQ((march - 1)->label, "Sun   Mar 12");
}

TEST_F(BookingTime, ADecemberOpeningRunsIntoFebruaryOfTheNextYear) {
  const double now = at(2027, 12, 20, 12, 0);
  const auto days = core::offeredDays(calendar, now);
  EXPECT_EQ(days.front().label, "Mon   Dec 20");
  EXPECT_EQ(days.back().label, "Thu   Feb 17");
  // The chosen fields hold no year, so it comes from the present date: seen from December 2027,
  // month 12 is still 2027 while month 1 belongs to 2028.
  EXPECT_EQ(core::yearOfMonth(calendar, now, 12), 2027);
  EXPECT_EQ(core::yearOfMonth(calendar, now, 1), 2028);
  const core::StartFields januaryDay{7, 1, 8, 18, 0};
  EXPECT_EQ(core::startInstant(calendar, now, januaryDay), static_cast<std::int64_t>(at(2028, 1, 8, 18, 0)));
}

TEST_F(BookingTime, WheelHoursOnTheTwentyFourHourClock) {
  // The two 12 o'clock rows are the special ones: 12 AM is hour 0 and 12 PM stays 12, while other
  // PM hours gain 12.
  const struct {
    int label;
    bool pm;
    int hour;
  } rows[] = {{12, false, 0}, {1, false, 1}, {11, false, 11}, {12, true, 12}, {1, true, 13}, {11, true, 23}};
  for (const auto& row : rows) EXPECT_EQ(core::hourOfDay(row.label, row.pm), row.hour) << row.label << row.pm;
}

TEST_F(BookingTime, AStartMustLieAtLeastSixHoursAhead) {
  const double now = at(2027, 1, 5, 12, 0);
  const core::StartFields sixPm{3, 1, 5, 18, 0};
  const core::StartFields fiveFiftyNine{3, 1, 5, 17, 59};
  EXPECT_TRUE(core::startsFarEnoughAhead(core::startInstant(calendar, now, sixPm), now)) << "exactly 6 hours";
  EXPECT_FALSE(core::startsFarEnoughAhead(core::startInstant(calendar, now, fiveFiftyNine), now));
  // The limit itself is allowed, but any fraction past it is not: here 5 hours, 59 minutes and
  // 59.5 seconds remain.
  EXPECT_FALSE(core::startsFarEnoughAhead(core::startInstant(calendar, now, sixPm), now + 0.5)) << "half a second late";
}

TEST(BookingSliders, ValuesToAgentsAndHours) {
  // The rows fit 1 + value * 19 / 100 agents and 3 + value / 20 hours, both rounded down. Value 6
  // gives 2.14, so 2 agents; 99 gives 19.81, so 19, and only 100 reaches 20.
  const struct {
    int value;
    int agents;
    int hours;
  } rows[] = {{0, 1, 3}, {5, 1, 3}, {6, 2, 3}, {19, 4, 3}, {20, 4, 4}, {39, 8, 4},
              {40, 8, 5}, {95, 19, 7}, {99, 19, 7}, {100, 20, 8}};
  for (const auto& row : rows) {
    EXPECT_EQ(core::agentsOfSlider(row.value), row.agents) << row.value;
    EXPECT_EQ(core::hoursOfSlider(row.value), row.hours) << row.value;
  }
  // A slider placed for a number of agents must read back as that number. Placing 2 agents at 5
  // instead of 6, for example, would turn them into 1.
  for (int agents = 1; agents <= 20; ++agents) {
    EXPECT_EQ(core::agentsOfSlider(core::sliderOfAgents(agents)), agents) << "the slider placed for " << agents;
  }
  EXPECT_EQ(core::sliderOfAgents(1), 0);
  EXPECT_EQ(core::sliderOfAgents(20), 100);
}

}  // namespace

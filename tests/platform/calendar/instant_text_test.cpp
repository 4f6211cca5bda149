#include "platform/calendar/instant_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar/zone_calendar.hpp"

namespace {

using zones::parseInstant;

struct InstantCase {
  std::string text;
  std::optional<std::int64_t> epoch;
};

class InstantText : public ::testing::TestWithParam<InstantCase> {};

TEST_P(InstantText, ReadsTheInstantItNames) {
  const zones::ZoneCalendar losAngeles("America/Los_Angeles");
  EXPECT_EQ(parseInstant(GetParam().text, losAngeles), GetParam().epoch) << GetParam().text;
}

// Epochs worked out by hand: 2027-12-31 23:30 in Los Angeles (PST) is
// 2028-01-01 07:30 UTC.
INSTANTIATE_TEST_SUITE_P(
    Forms, InstantText,
    ::testing::Values(
        // A wall time of the calendar's zone, with and without seconds.
        InstantCase{"2027-12-31T23:30", 1830324600}, InstantCase{"2027-12-31T23:30:15", 1830324615},
        // With its own zone, the calendar's does not count.
        InstantCase{"2028-01-01T07:30:00Z", 1830324600}, InstantCase{"2027-12-31T23:30:00-08:00", 1830324600},
        InstantCase{"2028-01-01T13:00+05:30", 1830324600},
        // The day daylight saving starts: 2:30 does not exist, 3:00 PDT is
        // the instant after the gap; 13:00 is PDT.
        InstantCase{"2027-03-14T02:30", 1805018400}, InstantCase{"2027-03-14T13:00", 1805054400},
        // The repeated hour when it ends: the earlier one (PDT).
        InstantCase{"2027-11-07T01:30", 1825576200},
        // A leap day, and one that is not.
        InstantCase{"2028-02-29T12:00Z", 1835438400}, InstantCase{"2027-02-29T12:00Z", std::nullopt},
        // Malformed: each is refused whole.
        InstantCase{"", std::nullopt}, InstantCase{"2027-12-31", std::nullopt},
        InstantCase{"2027-12-31 23:30", std::nullopt}, InstantCase{"2027-13-01T00:00", std::nullopt},
        InstantCase{"2027-12-31T24:00", std::nullopt}, InstantCase{"2027-12-31T23:60", std::nullopt},
        InstantCase{"2027-12-31T23:30:00+0800", std::nullopt}, InstantCase{"2027-12-31T23:30:00+19:00", std::nullopt},
        InstantCase{"2027-12-31T23:30:00Zjunk", std::nullopt}, InstantCase{"2027-12-31T23:30:00 ", std::nullopt},
        InstantCase{"+027-12-31T23:30", std::nullopt}, InstantCase{"1830324600", std::nullopt}));

TEST(InstantText, WritesTheWallTimeWithItsOffsetAndReadsBack) {
  const zones::ZoneCalendar losAngeles("America/Los_Angeles");
  const zones::ZoneCalendar kolkata("Asia/Kolkata");
  EXPECT_EQ(zones::instantText(1830324600, losAngeles), "2027-12-31T23:30:00-08:00");
  EXPECT_EQ(zones::instantText(1805054400, losAngeles), "2027-03-14T13:00:00-07:00");
  EXPECT_EQ(zones::instantText(1830324600, kolkata), "2028-01-01T13:00:00+05:30");
  for (const std::int64_t epoch : {std::int64_t{1825576200}, std::int64_t{1825579800}}) {
    EXPECT_EQ(parseInstant(zones::instantText(epoch, losAngeles), kolkata), epoch);
  }
}

}  // namespace

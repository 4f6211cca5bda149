/*
 * Checks the conversion between epoch seconds and local date fields in both directions, for one
 * zone west of UTC and one east of it. Two tables hold hand-picked instants and wall times, mostly
 * around the spring jump and the autumn repeat, and a walk through a whole year covers what lies
 * between them. The last test changes the zone of a live calendar and shows what an unknown name
 * does.
 */
#include "platform/calendar/zone_calendar.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using zones::ZoneCalendar;

const std::string kLosAngeles = "America/Los_Angeles";
const std::string kBerlin = "Europe/Berlin";

// One instant and the fields it must break into. The offset is local time minus UTC in seconds, so
// it is negative for Los Angeles. Weekdays count from Sunday as 1 and days of the year from 1: 14
// March is 31 + 28 + 14 = 73.
struct FieldsCase {
  std::string zone;
  std::int64_t epoch;
  port::DateFields expected;
  int offset;
  bool secondOfRepeatedHour = false;  // its fields name the earlier instant
};

// Instants on both sides of each 2027 change in both zones, a leap day and a
// new year that one zone has reached and the other not.
const FieldsCase kFieldsCases[] = {
    {kLosAngeles, 1799179200, {2027, 1, 5, 12, 0, 0, 3, 5, false}, -28800},
    {kLosAngeles, 1805018399, {2027, 3, 14, 1, 59, 59, 1, 73, false}, -28800},
    {kLosAngeles, 1805018400, {2027, 3, 14, 3, 0, 0, 1, 73, true}, -25200},
    {kLosAngeles, 1825577999, {2027, 11, 7, 1, 59, 59, 1, 311, true}, -25200},
    {kLosAngeles, 1825578000, {2027, 11, 7, 1, 0, 0, 1, 311, false}, -28800, true},
    {kLosAngeles, 1835478000, {2028, 2, 29, 15, 0, 0, 3, 60, false}, -28800},
    {kLosAngeles, 1830297599, {2027, 12, 31, 15, 59, 59, 6, 365, false}, -28800},
    {kBerlin, 1806195599, {2027, 3, 28, 1, 59, 59, 1, 87, false}, 3600},
    {kBerlin, 1806195600, {2027, 3, 28, 3, 0, 0, 1, 87, true}, 7200},
    {kBerlin, 1824944399, {2027, 10, 31, 2, 59, 59, 1, 304, true}, 7200},
    {kBerlin, 1824944400, {2027, 10, 31, 2, 0, 0, 1, 304, false}, 3600, true},
    {kBerlin, 1835478000, {2028, 3, 1, 0, 0, 0, 4, 61, false}, 3600},
    {kBerlin, 1830297599, {2028, 1, 1, 0, 59, 59, 7, 1, false}, 3600},
};

TEST(ZoneCalendar, BreaksInstantsIntoLocalFields) {
  for (const FieldsCase& c : kFieldsCases) {
    const ZoneCalendar calendar(c.zone);
    SCOPED_TRACE(c.zone + " " + std::to_string(c.epoch));
    EXPECT_EQ(calendar.localFields(c.epoch), c.expected);
    EXPECT_EQ(calendar.utcOffsetSeconds(c.epoch), c.offset);
    // Fields from the second pass of a repeated hour come back an hour early, even with isDst
    // false: 01:00:00 on 7 November gives 1825574400, not 1825578000.
    EXPECT_EQ(calendar.fromLocalFields(c.expected), c.epoch - (c.secondOfRepeatedHour ? 3600 : 0));
  }
}

struct WallTimeCase {
  std::string zone;
  port::DateFields local;
  std::int64_t expected;
  const char* what;
};

// Out-of-range fields carry over into the next larger unit before the zone rules apply. Day 32 of
// January is 1 February, 27 days after the 5th, and hour 26:30 on 13 March becomes 02:30 on the
// 14th, which the jump skips.
const WallTimeCase kWallTimeCases[] = {
    {kLosAngeles, {2027, 3, 14, 2, 30, 0}, 1805018400, "skipped: the instant of the jump"},
    {kLosAngeles, {2027, 11, 7, 1, 30, 0}, 1825576200, "repeated: the earlier instant"},
    {kBerlin, {2027, 3, 28, 2, 30, 0}, 1806195600, "skipped: the instant of the jump"},
    {kBerlin, {2027, 10, 31, 2, 30, 0}, 1824942600, "repeated: the earlier instant"},
    {kLosAngeles, {2027, 1, 32, 12, 0, 0}, 1799179200 + 27 * 86400, "day 32 of January"},
    {kLosAngeles, {2026, 13, 5, 12, 0, 0}, 1799179200, "month 13"},
    {kLosAngeles, {2027, 0, 5, 12, 0, 0}, 1799179200 - 31 * 86400, "month 0"},
    {kLosAngeles, {2027, 1, 0, 12, 0, 0}, 1799179200 - 5 * 86400, "day 0"},
    {kLosAngeles, {2027, 1, 4, 36, 0, 0}, 1799179200, "hour 36"},
    {kLosAngeles, {2027, 1, 5, 12, -1, 60}, 1799179200, "minute -1, second 60"},
    {kLosAngeles, {2027, 1, 5, 11, 0, 3600}, 1799179200, "second 3600"},
    {kLosAngeles, {2027, 3, 13, 26, 30, 0}, 1805018400, "rolling into the gap"},
};

TEST(ZoneCalendar, TurnsLocalFieldsIntoInstantsLikeMktime) {
  for (const WallTimeCase& c : kWallTimeCases) {
    SCOPED_TRACE(c.zone + ": " + c.what);
    EXPECT_EQ(ZoneCalendar(c.zone).fromLocalFields(c.local), c.expected);
  }
}

TEST(ZoneCalendar, FieldsRoundTripHourByHourThroughAYear) {
  for (const std::string& zone : {kLosAngeles, kBerlin}) {
    const ZoneCalendar calendar(zone);
    // The extra 17 seconds shift each sample within the hour, so the walk does not meet only full
    // hours.
    for (std::int64_t t = 1798761600; t < 1798761600 + 366 * 86400; t += 3600 + 17) {
      const port::DateFields fields = calendar.localFields(t);
      const std::int64_t back = calendar.fromLocalFields(fields);
      // Only the repeated hour maps to another instant: the earlier one.
      if (back != t) {
        EXPECT_EQ(back, t - 3600) << zone << " " << t;
        EXPECT_FALSE(fields.isDst);
      }
    }
  }
}

TEST(ZoneCalendar, SwitchesZonesAndRefusesUnknownOnes) {
  ZoneCalendar calendar(kLosAngeles);
  EXPECT_TRUE(calendar.setZone(kBerlin));
  EXPECT_EQ(calendar.zoneName(), kBerlin);
  EXPECT_FALSE(calendar.setZone("Mars/Olympus_Mons"));
  EXPECT_EQ(calendar.zoneName(), kBerlin);
  EXPECT_FALSE(ZoneCalendar::zoneExists("Mars/Olympus_Mons"));

  // An unknown name does not make the constructor fail: the calendar runs at offset 0, which
  // neither tested zone has in January.
  const ZoneCalendar fallback("Mars/Olympus_Mons");
  EXPECT_EQ(fallback.utcOffsetSeconds(1799179200), 0);
}

}  // namespace

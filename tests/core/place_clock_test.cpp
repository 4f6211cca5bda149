// The clock of an event's place: one booking reads the same on devices in
// any zone, the zone named only where the device's clock differs, chosen
// times turned into instants at the place (a daylight-saving day, the year
// of a month on the place's calendar), and records that say less.

#include "core/place_clock.hpp"

#include <gtest/gtest.h>

#include "platform/calendar/zone_calendar.hpp"

namespace {

using nlohmann::json;

// 2027-06-28 00:00 UTC: 27 June, 5:00 PM in Los Angeles.
constexpr std::int64_t kJune28Utc = 1'814'140'800;
// 2027-01-05 20:00 UTC: 5 January, noon in Los Angeles.
constexpr std::int64_t kJan5Noon = 1'799'179'200;

json laEvent(std::int64_t start) {
  return {{"eventSeconds", start}, {"eventLength", 4}, {"timeZoneName", "America/Los_Angeles"},
          {"timeZone", -25200}};
}

TEST(PlaceClock, OneBookingReadsTheSameOnEveryDevice) {
  const struct {
    const char* device;
    const char* summer;
    const char* winter;
  } rows[] = {
      {"America/Los_Angeles", "June 27 5:00 PM ( 4 Hours )", "Jan 5 12:00 PM ( 4 Hours )"},
      {"America/New_York", "June 27 5:00 PM PDT ( 4 Hours )", "Jan 5 12:00 PM PST ( 4 Hours )"},
      {"Asia/Tokyo", "June 27 5:00 PM PDT ( 4 Hours )", "Jan 5 12:00 PM PST ( 4 Hours )"},
      // Arizona keeps standard time: the same clock as Los Angeles in summer.
      {"America/Phoenix", "June 27 5:00 PM ( 4 Hours )", "Jan 5 12:00 PM PST ( 4 Hours )"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.device);
    const zones::ZoneCalendar device(row.device);
    EXPECT_EQ(core::placeListDateLine(device, laEvent(kJune28Utc)), row.summer);
    EXPECT_EQ(core::placeListDateLine(device, laEvent(kJan5Noon)), row.winter);
  }
}

TEST(PlaceClock, AChosenStartIsAnInstantAtThePlace) {
  // 1 March 2027, noon in Los Angeles; 14 March is the day its clocks go
  // forward at 2:00 AM (Tokyo has no daylight saving, London changes on the
  // 28th).
  const double now = 1'803'931'200;
  const struct {
    const char* what;
    core::StartFields chosen;
    std::int64_t instant;
    const char* line;
  } rows[] = {
      {"the evening of the change, PDT", {1, 3, 14, 18, 0}, 1'805'072'400, "Sun Mar 14  6:00 PM"},
      {"a time the change skips: the instant after the gap", {1, 3, 14, 2, 30}, 1'805'018'400,
       "Sun Mar 14  3:00 AM"},
      {"the night before, PST", {7, 3, 13, 23, 0}, 1'805'007'600, "Sat Mar 13  11:00 PM"},
  };
  for (const char* zone : {"America/Los_Angeles", "Asia/Tokyo", "Europe/London"}) {
    SCOPED_TRACE(zone);
    const zones::ZoneCalendar device(zone);
    const core::PlaceClock place(device, laEvent(0));
    ASSERT_TRUE(place.known());
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      const std::int64_t instant = place.instantOf(now, row.chosen);
      EXPECT_EQ(instant, row.instant);
      EXPECT_EQ(core::longDateLine(place.start(instant)), row.line) << "read back at the place";
    }
  }
}

TEST(PlaceClock, TheYearOfAMonthIsThePlaces) {
  // 2028-01-01 04:00 UTC: still 31 December at 8:00 PM in Los Angeles, but
  // already 1 January in Tokyo.
  const double now = 1'830'312'000;
  const zones::ZoneCalendar tokyo("Asia/Tokyo");
  const core::PlaceClock place(tokyo, laEvent(0));
  // 11:30 PM on 31 December 2027 in Los Angeles, not in 2028.
  EXPECT_EQ(place.instantOf(now, {6, 12, 31, 23, 30}), 1'830'324'600);
  EXPECT_EQ(place.zoneShown(1'830'324'600), "PST");
  // January is the next year there.
  EXPECT_EQ(place.instantOf(now, {7, 1, 1, 12, 0}), 1'830'369'600);
}

TEST(PlaceClock, RecordsThatSayLess) {
  const zones::ZoneCalendar device("America/Los_Angeles");
  const struct {
    const char* what;
    json record;
    bool known;
    const char* line;
  } rows[] = {
      {"no zone: the device's clock stands in", {{"eventSeconds", kJan5Noon}, {"eventLength", 3}}, false,
       "Jan 5 12:00 PM ( 3 Hours )"},
      {"an offset alone", {{"eventSeconds", kJan5Noon}, {"eventLength", 3}, {"timeZone", -18000}}, true,
       "Jan 5 3:00 PM -05 ( 3 Hours )"},
      {"the offset of the device's own zone",
       {{"eventSeconds", kJan5Noon}, {"eventLength", 3}, {"timeZone", -28800}}, true,
       "Jan 5 12:00 PM ( 3 Hours )"},
      {"a zone the data does not know, then its offset",
       {{"eventSeconds", kJan5Noon}, {"eventLength", 3}, {"timeZoneName", "Mars/Olympus"}, {"timeZone", 0}}, true,
       "Jan 5 8:00 PM UTC ( 3 Hours )"},
      {"an offset of no whole hour", {{"eventSeconds", kJan5Noon}, {"eventLength", 3}, {"timeZone", 19800}}, false,
       "Jan 5 12:00 PM ( 3 Hours )"},
      {"a zone that is no text", {{"eventSeconds", kJan5Noon}, {"eventLength", 3}, {"timeZoneName", 7}}, false,
       "Jan 5 12:00 PM ( 3 Hours )"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(core::PlaceClock(device, row.record).known(), row.known);
    EXPECT_EQ(core::placeListDateLine(device, row.record), row.line);
  }
  EXPECT_FALSE(core::PlaceClock(device, json("text")).known());
}

TEST(PlaceClock, TheStartOfTheEventBeingSetUp) {
  const zones::ZoneCalendar tokyo("Asia/Tokyo");
  const double now = kJan5Noon;
  json setup = {{"time", core::timeRecord({4, 1, 6, 18, 30})}, {"timeZoneName", "America/Los_Angeles"}};
  EXPECT_EQ(core::startFieldsOf(setup["time"]).hour, 18);
  EXPECT_EQ(core::setupDateLine(tokyo, setup, now, 4), "Wed Jan 6  6:30 PM PST ( 4 Hours )");
  setup["timeZoneName"] = "Asia/Tokyo";
  EXPECT_EQ(core::setupDateLine(tokyo, setup, now), "Wed Jan 6  6:30 PM");
  EXPECT_EQ(core::setupDateLine(tokyo, json::object(), now), "Sun Jan 1  12:00 AM");
}

}  // namespace

// Attendance records as the app reads them: instants of the backend's
// dates, the Client's timeline of an agent at the event's place (a
// near-midnight check-in, by position or by code, the automatic check-out,
// the releases), and when an agent may be replaced.

#include "core/attendance.hpp"

#include <gtest/gtest.h>

#include "platform/calendar/zone_calendar.hpp"

namespace {

using nlohmann::json;

// 2027-01-05 20:00 UTC: noon in Los Angeles.
constexpr std::int64_t kJan5Noon = 1'799'179'200;

// The backend's typed date object. The reader must also take the same text without this wrapper,
// so one test record gives it bare.
json date(const char* iso) { return {{"__type", "Date"}, {"iso", iso}}; }

TEST(Attendance, InstantsOfTheBackendsDates) {
  // "a" and "b" are good, with and without milliseconds. The others each break one rule: "c" has a
  // space for the T and no Z, "d" names a day that does not exist, "e" is a number, and "f" has an
  // offset other than UTC.
  const json record = {{"a", date("2027-01-05T20:00:00.000Z")},
                       {"b", "2027-01-05T20:00:59Z"},
                       {"c", date("2027-01-05 20:00:00")},
                       {"d", date("2027-02-30T20:00:00.000Z")},
                       {"e", 5},
                       {"f", date("2027-01-05T20:00:00.000+01:00")}};
  EXPECT_EQ(core::instantOf(record, "a"), kJan5Noon);
  EXPECT_EQ(core::instantOf(record, "b"), kJan5Noon + 59);
  for (const char* bad : {"c", "d", "e", "f", "missing"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(core::instantOf(record, bad), std::nullopt);
  }
}

TEST(Attendance, TheTimelineReadsAtTheEventsPlace) {
  const zones::ZoneCalendar la("America/Los_Angeles");
  const zones::ZoneCalendar tokyo("Asia/Tokyo");
  struct Case {
    const char* name;
    json record;
    std::vector<std::string> lines;
  };
  // Los Angeles is eight hours behind UTC in January, so 07:58 UTC on the 6th reads 11:58 PM on
  // the 5th, and the check-out at 08:02 reads 12:02 AM. Steps without a time are skipped, and a
  // release without one loses its "at" part but keeps its reason.
  const Case cases[] = {
      {"accepted only",
       {{"state", "Accepted"}, {"acceptedAt", date("2027-01-04T22:10:00.000Z")}},
       {"Accepted 2:10 PM", "Not checked in yet"}},
      {"checked in by position near midnight, checked out",
       {{"state", "CheckedOut"},
        {"acceptedAt", date("2027-01-04T22:10:00.000Z")},
        {"onTheWayAt", date("2027-01-06T07:31:00.000Z")},
        {"checkedInAt", date("2027-01-06T07:58:00.000Z")},
        {"checkInMethod", "position"},
        {"checkInDistance", 40},
        {"checkedOutAt", date("2027-01-06T08:02:00.000Z")},
        {"checkOutBy", "guard"}},
       {"Accepted 2:10 PM", "On the way 11:31 PM", "Checked in at 11:58 PM within 40 m", "Checked out at 12:02 AM"}},
      {"by code, checked out by the service",
       {{"state", "CheckedOut"},
        {"checkedInAt", date("2027-01-06T01:58:00.000Z")},
        {"checkInMethod", "code"},
        {"checkedOutAt", date("2027-01-06T06:30:00.000Z")},
        {"checkOutBy", "automatic"}},
       {"Checked in at 5:58 PM by code", "Checked out at 10:30 PM automatically"}},
      {"replaced",
       {{"state", "Released"}, {"releaseReason", "noShow"}, {"releasedAt", date("2027-01-06T02:12:00.000Z")}},
       {"Replaced at 6:12 PM: did not check in"}},
      {"released without a time",
       {{"state", "Released"}, {"releaseReason", "unconfirmed"}},
       {"Released: did not confirm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::agentTimeline(c.record, la), c.lines);
  }
  // The place's clock, not the device's.
  EXPECT_EQ(core::clockTime(tokyo, kJan5Noon), "5:00 AM");
  // Noon must read 12 PM, not 0 PM.
  EXPECT_EQ(core::clockTime(la, kJan5Noon), "12:00 PM");
}

// The ten minutes run from the start or from the agent's acceptance, whichever is later. The tenth
// minute itself counts, the end does not, and a check-in rules replacement out.
TEST(Attendance, AnAgentMayBeReplacedTenMinutesAfterTheStartUntilTheEnd) {
  const core::JobTimes times{kJan5Noon, kJan5Noon + 4 * 3600};
  const json late = {{"state", "OnTheWay"}, {"acceptedAt", date("2027-01-04T22:10:00.000Z")}};
  // A replacement that took the place at 12:05 PM has its own ten minutes.
  const json replacement = {{"state", "Accepted"}, {"acceptedAt", date("2027-01-05T20:05:00.000Z")}};
  const json arrived = {{"state", "CheckedIn"}};
  struct Case {
    const char* name;
    // A reference to one of the records above, which therefore have to outlive the table.
    const json& record;
    std::int64_t at;
    bool replaceable;
  };
  // The late agent accepted the day before, so the start at noon decides and 12:10 PM is enough.
  // The replacement accepted at 12:05 PM, so at 12:10 only five minutes have passed and 12:15 is
  // the first moment that counts.
  const Case cases[] = {
      {"9 minutes after the start", late, kJan5Noon + 9 * 60, false},
      {"10 minutes after the start", late, kJan5Noon + 10 * 60, true},
      {"at the end", late, times.end, false},
      {"a replacement 10 minutes after the start", replacement, kJan5Noon + 10 * 60, false},
      {"a replacement 10 minutes after it accepted", replacement, kJan5Noon + 15 * 60, true},
      {"checked in", arrived, kJan5Noon + 60 * 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::replaceableAt(c.record, times, c.at), c.replaceable);
  }
}

}  // namespace

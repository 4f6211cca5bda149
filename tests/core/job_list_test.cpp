// A guard's job list as the app keeps it: the fields added to each job, the
// same-day rule, opening a job, the acceptance e-mail, the pay, and what a
// notification's payload asks for.

#include <gtest/gtest.h>

#include "core/job_accept_mail.hpp"
#include "core/job_list.hpp"
#include "core/job_pay.hpp"
#include "core/push_payload.hpp"
#include "platform/calendar/zone_calendar.hpp"

namespace {

using nlohmann::json;

constexpr std::int64_t kNow = 1799179200;  // 2027-01-05 12:00 in Los Angeles (20:00 UTC)

// A job record with the fields the tests need by default. Keys in extra are added or replace the
// defaults, as when the mail test's eventLength of 5 takes the place of 4.
json job(const std::string& id, std::int64_t start, json extra = json::object()) {
  json record = {{"objectId", id}, {"eventSeconds", start}, {"eventLength", 4}, {"numGuards", 2},
                 {"status", "Pending"}};
  record.update(extra);
  return record;
}

// Builds the answer in the shape storeJobList expects: the jobs first, then three closing entries
// in fixed order, namely the server's time, the ids of all jobs and the ids this guard accepted.
// The default time carries a fraction so that its removal can be seen.
json jobList(const std::vector<json>& jobs, const std::vector<std::string>& accepted, double servertime = kNow + 0.75) {
  json list = json::array();
  json ids = json::array();
  for (const json& entry : jobs) {
    list.push_back(entry);
    ids.push_back(entry["objectId"]);
  }
  list.push_back({{"servertime", servertime}});
  list.push_back(ids);
  list.push_back(accepted);
  return list;
}

TEST(JobList, EachJobGainsItsDiffAvailableAndLocalDate) {
  const zones::ZoneCalendar losAngeles("America/Los_Angeles");
  const zones::ZoneCalendar newYork("America/New_York");
  // 07:30 UTC on the 6th is 23:30 on the 5th in Los Angeles, 02:30 on the
  // 6th in New York.
  const json answer = jobList({job("a", 1799220600), job("b", kNow - 10)}, {"b"});

  core::Session s;
  ASSERT_TRUE(core::storeJobList(s, answer, losAngeles));
  // The two jobs and the three closing entries all stay in myEventData, so its size is not the
  // number of jobs; jobCount gives that.
  EXPECT_EQ(s.myEventData.size(), 5u);
  EXPECT_EQ(s.jobid, json::array({"a", "b"}));
  EXPECT_EQ(s.jobstatus, json::array({"b"}));
  EXPECT_EQ(core::jobCount(s), 2);
  // The difference is 41400 seconds, eleven and a half hours. With the fraction kept it would be
  // 41399.25.
  EXPECT_EQ(s.myEventData[0]["diff"], 1799220600 - kNow);  // the server's fraction dropped
  EXPECT_EQ(s.myEventData[1]["diff"], -10);
  EXPECT_EQ(s.myEventData[0]["available"], "Available");
  EXPECT_EQ(s.myEventData[1]["available"], "Accepted");
  EXPECT_EQ(s.myEventData[0]["checkdate"], "01/05/27");

  core::Session east;
  // The same answer stored with another calendar gives another checkdate, because the date comes
  // from the calendar handed in and not from the job.
  ASSERT_TRUE(core::storeJobList(east, answer, newYork));
  EXPECT_EQ(east.myEventData[0]["checkdate"], "01/06/27");
}

TEST(JobList, AnAnswerThatIsNoJobListChangesNothing) {
  const zones::ZoneCalendar calendar("America/Los_Angeles");
  // In turn: no array at all, too few entries for the three closing ones, a first closing entry
  // without servertime, and ids that are not an array.
  const json cases[] = {
      json::object(),
      json::array({json::array(), json::array()}),
      json::array({{{"time", 1}}, json::array(), json::array()}),
      json::array({{{"servertime", 1}}, "ids", json::array()}),
  };
  for (const json& answer : cases) {
    SCOPED_TRACE(answer.dump());
    core::Session s;
    // An earlier list of one job and three closing entries is put in place first, so a size of 4
    // afterwards shows that the refused answer did not replace it.
    s.myEventData = jobList({job("old", kNow + 3600)}, {});
    EXPECT_FALSE(core::storeJobList(s, answer, calendar));
    EXPECT_EQ(s.myEventData.size(), 4u);
  }
  // jobid longer than the jobs in front of the closing entries bounds nothing.
  core::Session s;
  json answer = jobList({job("a", kNow + 3600)}, {});
  // With one job in front, entry 2 is the list of ids. Three ids over a single job must still
  // count as one job, or index 2 would reach a closing entry as if it were a job.
  answer[2] = json::array({"a", "ghost", "ghost2"});
  ASSERT_TRUE(core::storeJobList(s, answer, calendar));
  EXPECT_EQ(core::jobCount(s), 1);
  EXPECT_EQ(core::jobAt(s, 2), nullptr);
}

// The day compared is the one on the calendar's clock, whatever timeZone a job carries. By its own
// -18000 "late" would start at 02:30 on the 6th, which would free the 5th and block "early"
// instead, so the first two cases would both turn round.
TEST(JobList, OneAcceptedJobADayOnTheDevicesClock) {
  const zones::ZoneCalendar calendar("America/Los_Angeles");
  // "late" starts 23:30 on the 5th in Los Angeles; "noon" at 12:00 on the
  // 5th there; "early" at 01:00 on the 6th, the same UTC date as "late".
  const json late = job("late", 1799220600, {{"timeZone", -18000}});
  // One hour after kNow is 13:00 on the 5th in Los Angeles, the same local day as "late" although
  // their UTC dates differ.
  const json noon = job("noon", kNow + 86400 * 0 + 3600);
  const json early = job("early", 1799226000, {{"timeZone", -28800}});
  struct Case {
    const char* name;
    std::vector<std::string> accepted;
    json lateStatus;
    // Counted from 1 in the order the list is built below, so 2 is "noon" and 3 is "early".
    int index;  // the job to accept
    bool refused;
  };
  const Case cases[] = {
      {"the same local day", {"late"}, "Pending", 2, true},
      {"the next local day, the same UTC day", {"late"}, "Pending", 3, false},
      {"the accepted one since cancelled by its client", {"late"}, "Cancelled", 2, true},
      {"nothing accepted", {}, "Pending", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json first = late;
    // Only the status changes here, while the id stays among the accepted ones. A job its client
    // cancelled therefore still holds its day.
    first["status"] = c.lateStatus;
    core::Session s;
    ASSERT_TRUE(core::storeJobList(s, jobList({first, noon, early}, c.accepted), calendar));
    EXPECT_EQ(core::acceptedJobOnSameDay(s, c.index), c.refused);
  }
}

// openJob copies the record into setup_Event under other names, such as eventLength to numhours
// and language to lang, and gathers the street fields and the coordinates under address. The
// second job has no clientNotes, so the first job's "Back door" would show through if comments
// were not reset on each opening.
TEST(JobList, OpeningAJobCopiesItAndNeverKeepsEarlierNotes) {
  const zones::ZoneCalendar calendar("America/Los_Angeles");
  const json withNotes = job("a", kNow + 3600,
                             {{"streetDetail", "12"}, {"street", "Main St"}, {"city", "Burbank"},
                              {"cityDetail", "LA County"}, {"region", "CA"}, {"regionDetail", "California"},
                              {"country", "US"}, {"postalCode", "91502"},
                              {"location", {{"latitude", 34.18}, {"longitude", -118.31}}}, {"baseCost", 30},
                              {"attire", 2}, {"CPR", "Yes"}, {"language", {"English", "Spanish"}}, {"jobType", 3},
                              {"guardType", 2}, {"clientNotes", "Back door"}});
  const json plain = job("b", kNow + 7200);
  core::Session s;
  ASSERT_TRUE(core::storeJobList(s, jobList({withNotes, plain}, {}), calendar));

  ASSERT_TRUE(core::openJob(s, 1, calendar));
  EXPECT_EQ(s.updateMode, 1);
  // Holds the number of the opened job, counted from 1, and follows each later opening.
  EXPECT_EQ(s.updateEvent, 1);
  const json& e = s.setup_Event;
  EXPECT_EQ(e["address"]["street"], "Main St");
  EXPECT_EQ(e["address"]["regionDetail"], "California");
  EXPECT_EQ(e["address"]["latitude"], 34.18);
  EXPECT_EQ(e["numhours"], 4);
  EXPECT_EQ(e["numagents"], 2);
  EXPECT_EQ(e["guardType"], 2);
  EXPECT_EQ(e["cost"], 30);
  EXPECT_EQ(e["attire"], 2);
  EXPECT_EQ(e["cpr"], "Yes");
  EXPECT_EQ(e["lang"], json::array({"English", "Spanish"}));
  EXPECT_EQ(e["jobType"], 3);
  // 13:00 on Tuesday the 5th, local time.
  EXPECT_EQ(e["time"], json({{"weekday", 3}, {"month", 1}, {"day", 5}, {"hour", 13}, {"minutes", 0}}));
  EXPECT_EQ(e["comments"], "Back door");

  ASSERT_TRUE(core::openJob(s, 2, calendar));
  EXPECT_EQ(s.updateEvent, 2);
  // Reading a missing key of a json object that is not const yields null, so this holds whether
  // comments was set to null or left out.
  EXPECT_TRUE(s.setup_Event["comments"].is_null());
  // The list has two jobs, so 3 is past the end and is refused.
  EXPECT_FALSE(core::openJob(s, 3, calendar));
}

// Both starts fall within the hour that the 12-hour clock writes as 12, so a mistake between noon
// and midnight would show. The parameters are compared as a whole object, which means that an
// extra one fails the test too.
TEST(JobList, TheAcceptanceMailGivesTheStartOnTheDevicesClock) {
  const zones::ZoneCalendar calendar("America/Los_Angeles");
  const json guard = {{"objectId", "g1"}, {"email", "bo@example.test"}};
  const json address = {{"streetDetail", "12"}, {"street", "Main St"}, {"city", "Burbank"}, {"region", "CA"},
                        {"postalCode", "91502"}, {"attire", 3}, {"guardType", 1}, {"eventLength", 5}};
  // 20:10 UTC on the 6th is 12:10 in Los Angeles; 08:10 UTC is 00:10.
  json noon = job("a", 1799266200, address);
  noon["clientNotes"] = "Ring twice";
  const json midnight = job("b", 1799223000, address);

  const json params = core::acceptMailParams(noon, guard, calendar);
  EXPECT_EQ(params, json({{"eventdate", "Wed Jan 6  12:10 PM"},
                          {"address", "12 Main St<br>Burbank, CA 91502"},
                          {"hours", 5},
                          {"attire", 3},
                          {"info", "Ring twice"},
                          {"guardtype", 1},
                          {"email", "bo@example.test"}}));
  const json night = core::acceptMailParams(midnight, guard, calendar);
  EXPECT_EQ(night["eventdate"], "Wed Jan 6  12:10 AM");
  // Without clientNotes the info parameter is left out altogether, not sent empty.
  EXPECT_FALSE(night.contains("info"));
}

// The share is three quarters of rate times hours: 30 x 4 is 120, shown as $90. Nothing is rounded
// to cents or padded with zeros, so 27.5 x 3 gives $61.875.
TEST(JobList, PayIsTheGuardsShareInItsShortestForm) {
  struct Case {
    double rate;
    double hours;
    const char* shown;
  };
  for (const Case& c : {Case{30, 4, "$90"}, Case{25, 3, "$56.25"}, Case{27.5, 3, "$61.875"}, Case{0, 8, "$0"},
                        Case{33.33, 7, "$174.9825"}}) {
    EXPECT_EQ(core::payText(c.rate, c.hours), c.shown) << c.rate << " x " << c.hours;
  }
}

// The value may sit at the top level, inside data as JSON text or as an object, or in a payload
// that is itself JSON text. Text that cannot be parsed, a missing value and a value that is not
// text all give an empty result.
TEST(PushPayload, CustomComesFromThePayloadOrAndroidsDataText) {
  struct Case {
    json payload;
    const char* custom;
  };
  const Case cases[] = {
      {{{"custom", "newjob"}, {"alert", "A new job has been posted"}}, "newjob"},
      {{{"data", R"({"custom":"cancelledjob"})"}}, "cancelledjob"},
      {R"({"custom":"guardapprove","alert":"x"})", "guardapprove"},
      {{{"data", {{"custom", "newjob"}}}}, "newjob"},
      {{{"data", "not json"}}, ""},
      {json::object(), ""},
      {{{"custom", 7}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(core::customOf(c.payload), c.custom) << c.payload.dump();
}

}  // namespace

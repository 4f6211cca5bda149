// Push notifications: each payload on each kind of screen, the badge, an
// unknown payload, and the notification that launched the app.

#include <gtest/gtest.h>

#include "tests/screens/guard/guard_run.hpp"

namespace {

using app_testing::kClient;
using app_testing::kGuardApproved;
using app_testing::kGuardWaiting;
using guard_testing::GuardRun;
using guard_testing::job;
using guard_testing::jobList;
using guard_testing::kDay;
using guard_testing::kNow;
using nlohmann::json;

// Delivers push payloads to the app on a simulated device and checks the badge, the alert and what
// its buttons lead to. Most cases sign a user in, bring up a screen, deliver a payload and let it
// settle. They then press OK or VIEW, and where that fetches the jobs again, the scripted backend
// answers and the screen reached is checked. The device's clock starts at kNow, so the dates in
// the messages are fixed. The platform, time zone and launch arguments belong to the configuration
// and must be set before the GuardRun is built.
const json kNewJob = {{"custom", "newjob"}, {"alert", "A new job has been posted"}};
// Carries no alert text, yet a full message is expected for it below, so those words come from the
// app and not from the payload.
const json kCancelledJob = {{"custom", "cancelledjob"}};
const json kApproved = {{"custom", "guardapprove"}};

TEST(Notifications, EachPayloadRaisesItsAlertAndOkReloadsTheJobListOnScreen) {
  struct Case {
    const char* name;
    json user;
    std::string screen;  // where the notification arrives
    json payload;
    std::string platform;
    const char* title;
    const char* text;
    std::string afterOk;  // the screen then
    // An empty text also means that OK must not fetch the jobs again; any other text goes with
    // exactly one more getJobs call.
    const char* waitAfterOk;
  };
  const Case cases[] = {
      {"new job on the jobs on offer", kGuardApproved, "showjobs", kNewJob, "ios", "Job Notification",
       "A new job has been posted", "showjobs", "Updating Jobs"},
      {"Android's data text", kGuardApproved, "showjobs", {{"data", R"({"custom":"newjob"})"}}, "android",
       "Job Notification", "A new job has been posted", "showjobs", "Updating Jobs"},
      {"cancelled job on the accepted jobs", kGuardApproved, "accepted", kCancelledJob, "ios", "Job Cancellation",
       "A job you were scheduled for has been cancelled", "accepted", "Updating Jobs"},
      {"new job on a job's details", kGuardApproved, "jobdetails", kNewJob, "ios", "Job Notification",
       "A new job has been posted", "jobdetails", ""},
      {"approval on the approval screen", kGuardWaiting, "approval", kApproved, "ios", "Approved!",
       "Congratulations, you have been approved, you can now accept any jobs available.", "showjobs",
       "Loading Jobs"},
      {"approval on the thank-you screen", {{"objectId", "g3"}, {"UserType", "Guard"}, {"answeredQuestions", false}},
       "thankyou", kApproved, "ios", "Approved!",
       "Congratulations, you have been approved, you can now accept any jobs available.", "thankyou", ""},
      {"cancelled job on a client's screen", kClient, "showevents", kCancelledJob, "ios", "Job Cancellation",
       "A job you were scheduled for has been cancelled", "showevents", ""},
      {"declined card on a client's screen", kClient, "showevents", {{"custom", "carddeclined"}}, "ios",
       "Card Declined",
       "Your card was declined for an upcoming event. Add a working card within 24 hours or the event will be "
       "cancelled.",
       "showevents", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimConfig config;
    config.platformName = c.platform;
    GuardRun g(config);
    g.signIn(c.user);
    // An approved guard lands on showjobs with its fetch under way. Answering it first keeps that
    // call out of the counts below, and accepting job a gives the accepted screen a card to open.
    if (g.run.scene() == "showjobs") g.answerJobs(jobList({job("a", kNow + kDay)}, {"a"}));
    if (c.screen == "accepted" || c.screen == "jobdetails") {
      g.run.app->gotoScene("accepted");
      g.settle();
      if (c.screen == "jobdetails") {
        ASSERT_TRUE(g.press("jobCard"));
      }
    }
    ASSERT_EQ(g.run.scene(), c.screen);
    // Reaching the screen may already have fetched jobs and reset the badge, so the checks compare
    // with these counts instead of fixed numbers.
    const int fetches = g.run.fake().count("callFunction:getJobs");
    const int resets = g.run.fake().count("callFunction:resetbadge");
    // Set just before the delivery, so that a badge of 0 afterwards must be the notification's
    // work.
    g.run.h.device().push().setBadge(2);

    g.run.h.device().push().deliver(c.payload);
    g.settle();
    EXPECT_EQ(g.run.h.device().push().badge(), 0);
    EXPECT_EQ(g.run.fake().count("callFunction:resetbadge"), resets + 1);
    EXPECT_EQ(g.run.fake().last("callFunction:resetbadge")->params,
              json({{"recipientId", c.user["objectId"]}}));
    ASSERT_TRUE(g.alert());
    EXPECT_EQ(g.alert()->spec.title, c.title);
    EXPECT_EQ(g.alert()->spec.message, c.text);
    EXPECT_EQ(g.alert()->spec.buttons, std::vector<std::string>{"OK"});
    // The session keeps the id of the notification's alert while it is open.
    EXPECT_EQ(g.run.session().network_alert, g.alert()->id);
    // The approval is taken at once, before OK.
    EXPECT_EQ(g.run.session().myData.value("Approved", false), c.payload == kApproved || c.user == kGuardApproved);

    ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));
    g.settle();
    EXPECT_EQ(g.run.scene(), c.afterOk);
    EXPECT_EQ(g.waitText(), c.waitAfterOk);
    EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), fetches + (std::string(c.waitAfterOk).empty() ? 0 : 1));
  }
}

// A "newjob" that names its job, as the backend sends it.
json newJobAbout(const std::string& id, json start) {
  json data = {{"custom", "newjob"}, {"eventId", id}, {"where", "12 Main St, Burbank"}};
  // Adds the start's keys, here the time and the place's zone, to the same flat record, as the app
  // reads them from the top level of the payload.
  data.update(start);
  return data;
}

TEST(Notifications, ANotificationNamingItsJobSaysWhichOnThePlacesClockAndOffersView) {
  struct Case {
    const char* name;
    std::string deviceZone;
    json start;
    const char* text;
  };
  // kNow + kDay is 20:00 UTC on January 6: 12:00 PM in Los Angeles and 3:00 PM in New York. In
  // Tokyo it is already 5:00 AM on the 7th, yet the message there must keep the place's day and
  // hour. The zone's letters appear only when the device is in another zone than the place, which
  // is why the first row has none.
  const json inLosAngeles = {{"eventSeconds", kNow + kDay}, {"timeZoneName", "America/Los_Angeles"}};
  const json inNewYork = {{"eventSeconds", kNow + kDay}, {"timeZoneName", "America/New_York"}};
  const Case cases[] = {
      {"the place's own zone", "America/Los_Angeles", inLosAngeles,
       "A new job has been posted:\n12 Main St, Burbank\nWed Jan 6  12:00 PM"},
      {"the same job on a device in Tokyo", "Asia/Tokyo", inLosAngeles,
       "A new job has been posted:\n12 Main St, Burbank\nWed Jan 6  12:00 PM PST"},
      {"a place in another zone than the device", "America/Los_Angeles", inNewYork,
       "A new job has been posted:\n12 Main St, Burbank\nWed Jan 6  3:00 PM EST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimConfig config;
    config.timeZone = c.deviceZone;
    GuardRun g(config);
    g.onJobs(jobList({job("a", kNow + kDay)}));
    g.run.h.device().push().deliver(newJobAbout("b", c.start));
    g.settle();
    ASSERT_TRUE(g.alert());
    EXPECT_EQ(g.alert()->spec.title, "Job Notification");
    EXPECT_EQ(g.alert()->spec.message, c.text);
    // VIEW is offered because the payload carries an eventId; the payloads without one in the test
    // above get OK alone.
    EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"OK", "VIEW"}));
  }
}

TEST(Notifications, ViewOpensTheNamedJobOnceTheListHoldsIt) {
  const json start = {{"eventSeconds", kNow + 2 * kDay}, {"timeZoneName", "America/Los_Angeles"}};
  // The two jobs differ in street, so the address on the details tells which one was opened: a is
  // on Oak Ave and accepted, b is on Main St and on offer.
  const json listed = jobList({job("a", kNow + kDay, {{"street", "Oak Ave"}}), job("b", kNow + 2 * kDay)}, {"a"});

  // On the jobs list: fetched anew, then the job's details, as on offer.
  {
    GuardRun g;
    // Job b is not in this first list, so its details can open only from the list fetched after
    // VIEW.
    g.onJobs(jobList({job("a", kNow + kDay)}, {"a"}));
    g.run.h.device().push().deliver(newJobAbout("b", start));
    g.settle();
    ASSERT_TRUE(g.run.h.driver().pressAlertButton("VIEW"));
    g.settle();
    // One fetch came from the sign-in and one from VIEW. The details wait for the second answer.
    EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 2);
    g.answerJobs(listed);
    EXPECT_EQ(g.run.scene(), "jobdetails");
    EXPECT_TRUE(g.run.session().showjobinfo) << "on offer: no withdraw button";
    EXPECT_TRUE(g.run.h.shows("12 Main St"));
    EXPECT_EQ(g.waitText(), "");
  }
  // Elsewhere (an accepted job's details): the jobs on offer are loaded,
  // then the named job opens, here an accepted one.
  {
    GuardRun g;
    // Job a is already known here, but VIEW still goes through showjobs and a fresh list before
    // opening it.
    g.onJobs(listed);
    g.run.app->gotoScene("accepted");
    g.settle();
    ASSERT_TRUE(g.press("jobCard"));
    ASSERT_EQ(g.run.scene(), "jobdetails");
    g.run.h.device().push().deliver(
        {{"custom", "cancelledjob"}, {"eventId", "a"}, {"where", "12 Oak Ave, Burbank"}, {"eventSeconds", kNow + kDay}});
    g.settle();
    ASSERT_TRUE(g.run.h.driver().pressAlertButton("VIEW"));
    g.settle();
    EXPECT_EQ(g.run.scene(), "showjobs");
    EXPECT_EQ(g.waitText(), "Loading Jobs");
    g.answerJobs(listed);
    EXPECT_EQ(g.run.scene(), "jobdetails");
    // The flag follows the fresh list's accepted ids: true for a job on offer, as in the block
    // above, and false for an accepted one.
    EXPECT_FALSE(g.run.session().showjobinfo) << "accepted";
    EXPECT_TRUE(g.run.h.shows("12 Oak Ave"));
  }
  // A job no longer listed: the fresh list stays.
  {
    GuardRun g;
    g.onJobs(jobList({job("a", kNow + kDay)}));
    // No list in this block holds this id, so the search for it must end without opening anything.
    g.run.h.device().push().deliver(newJobAbout("gone", start));
    g.settle();
    ASSERT_TRUE(g.run.h.driver().pressAlertButton("VIEW"));
    g.settle();
    g.answerJobs(jobList({job("a", kNow + kDay)}));
    EXPECT_EQ(g.run.scene(), "showjobs");
    EXPECT_EQ(g.cards(), 1);
    EXPECT_EQ(g.waitText(), "");
    // Were the id kept, a later load of the list could still open the job unasked.
    EXPECT_TRUE(g.run.session().jobToView.empty()) << "asked for once";
    EXPECT_FALSE(g.alert()) << "a new job gone needs no word";
  }
  // A cancelled job the list no longer holds: the guard is told it was
  // cancelled, and which it was.
  {
    sim::SimConfig config;
    // The device and the place share a zone, so the times in both messages carry no zone letters.
    config.timeZone = "America/Los_Angeles";
    GuardRun g(config);
    g.onJobs(jobList({job("b", kNow + 2 * kDay)}));
    g.run.h.device().push().deliver({{"custom", "cancelledjob"},
                                     {"eventId", "a"},
                                     {"where", "12 Oak Ave, Burbank"},
                                     {"eventSeconds", kNow + kDay},
                                     {"timeZoneName", "America/Los_Angeles"}});
    g.settle();
    ASSERT_TRUE(g.alert());
    EXPECT_EQ(g.alert()->spec.message,
              "A job you were scheduled for has been cancelled:\n12 Oak Ave, Burbank\nWed Jan 6  12:00 PM");
    ASSERT_TRUE(g.run.h.driver().pressAlertButton("VIEW"));
    g.settle();
    // The second alert is due only now: until the fresh list arrives without job a, the app cannot
    // tell that there is nothing to open.
    g.answerJobs(jobList({job("b", kNow + 2 * kDay)}));
    EXPECT_EQ(g.run.scene(), "showjobs");
    ASSERT_TRUE(g.alert());
    EXPECT_EQ(g.alert()->spec.title, "Job Cancellation");
    // The place and time are repeated from the notification, since the list no longer has a record
    // of the job to take them from.
    EXPECT_EQ(g.alert()->spec.message, "This job has been cancelled:\n12 Oak Ave, Burbank\nWed Jan 6  12:00 PM");
    // VIEW is not offered again, as there is no job left to show.
    EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  }
  // A Client has no jobs to open: VIEW does what OK does.
  {
    GuardRun g;
    g.signIn(kClient);
    ASSERT_EQ(g.run.scene(), "showevents");
    // An eventId alone is enough for VIEW to be offered, even without a place or time.
    g.run.h.device().push().deliver({{"custom", "cancelledjob"}, {"eventId", "a"}});
    g.settle();
    ASSERT_TRUE(g.run.h.driver().pressAlertButton("VIEW"));
    g.settle();
    EXPECT_EQ(g.run.scene(), "showevents");
    // The client's VIEW must not start the guard's job fetch, neither at once nor by changing the
    // screen.
    EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 0);
  }
}

TEST(Notifications, AnUnknownPayloadOnlyClearsTheBadge) {
  // Three ways to be unknown: no keys at all, a custom value the app has no alert for, and a data
  // text that does not parse as JSON. The last must be survived without an exception.
  for (const json& payload : {json::object(), json{{"custom", "promo"}}, json{{"data", "not json"}}}) {
    SCOPED_TRACE(payload.dump());
    GuardRun g;
    g.onJobs(jobList({job("a", kNow + kDay)}));
    g.run.h.device().push().setBadge(5);
    g.run.h.device().push().deliver(payload);
    g.settle();
    EXPECT_EQ(g.run.h.device().push().badge(), 0);
    EXPECT_EQ(g.run.fake().count("callFunction:resetbadge"), 2);  // the show's and this one
    // The badge is cleared before or regardless of whether the payload is understood, so the
    // missing alert is the only difference from a known one.
    EXPECT_EQ(g.alert(), nullptr);
  }
}

TEST(Notifications, TheLaunchNotificationIsHandledBeforeAnySignIn) {
  sim::SimConfig config;
  // The payload is handed over as a launch argument, so it is there when the app starts and
  // nothing is delivered later.
  config.launchArguments = {{"notification", kApproved}};
  GuardRun g(config);
  g.run.h.device().push().setBadge(4);
  // Started directly and not through signIn, because the notification must be dealt with while
  // nobody is signed in.
  g.run.app->start();
  g.run.step();
  EXPECT_EQ(g.run.h.device().push().badge(), 0);
  // Checked before the next line follows the pointer to the call's parameters.
  ASSERT_TRUE(g.run.fake().last("callFunction:resetbadge"));
  EXPECT_EQ(g.run.fake().last("callFunction:resetbadge")->params, json::object());  // no recipient yet
  EXPECT_EQ(g.run.fake().count("signIn"), 0);
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Approved!");
  EXPECT_EQ(g.run.session().myData["Approved"], true);  // on the empty record, which a sign-in replaces
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("OK"));
  g.run.step();
  // OK must not jump to the job list as it does from the approval screen: the splash stays until
  // the start-up is done.
  EXPECT_EQ(g.run.scene(), "splash");
  // The start-up goes on.
  g.run.answerStartupLists();
  // The start-up reaches the menu once its lists are answered and its video has ended, so both are
  // supplied here.
  g.run.h.driver().finishVideo();
  g.settle();
  EXPECT_EQ(g.run.scene(), "menu");
}

}  // namespace

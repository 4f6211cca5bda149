// A job's details: what they show in each mode, the pay, the notes, the
// cancel button's rule and the withdrawal with its RETRY.

#include <gtest/gtest.h>

#include "platform/engine/widgets/switch_control.hpp"
#include "tests/screens/guard/guard_run.hpp"

namespace {

using guard_testing::eventPointer;
using guard_testing::GuardRun;
using guard_testing::job;
using guard_testing::jobList;
using guard_testing::kDay;
using guard_testing::kHour;
using guard_testing::kNow;
using guard_testing::userPointer;
using nlohmann::json;

// Opens the nth card (from 0) of the list shown.
void openCard(GuardRun& g, int nth = 0) {
  // press fails with a dump of the screen when fewer than nth + 1 cards are shown.
  ASSERT_TRUE(g.press("jobCard", nth));
  ASSERT_EQ(g.run.scene(), "jobdetails");
}

// The list must name its first job among the accepted ids, since the card is opened from the
// accepted screen and not from the jobs on offer.
void openAcceptedJob(GuardRun& g, const json& list) {
  g.onJobs(list);
  g.run.app->gotoScene("accepted");
  g.settle();
  openCard(g);
}

std::string shownText(GuardRun& g, const std::string& id) {
  const auto found = g.run.h.driver().findId(id);
  return found ? found->describe() : "<none>";
}

TEST(JobDetails, ShowsTheJobWithItsPay) {
  struct Case {
    double rate;
    int hours;
    const char* pay;
  };
  // The pay is three quarters of rate times hours: 30 * 4 = 120 gives $90, and 25 * 3 = 75 gives
  // $56.25. The job asks for two guards, which does not change the figure.
  for (const Case& c : {Case{30, 4, "$90"}, Case{25, 3, "$56.25"}}) {
    SCOPED_TRACE(c.pay);
    GuardRun g;
    // 20:00 UTC on the 6th: noon on the device, 3:00 PM at the place.
    g.onJobs(jobList({job("a", kNow + kDay,
                          {{"baseCost", c.rate}, {"eventLength", c.hours}, {"attire", 2}, {"jobType", 4},
                           {"timeZone", -18000}, {"timeZoneName", "America/New_York"},
                           {"clientNotes", "Ring twice"}})}));
    openCard(g);
    EXPECT_EQ(shownText(g, "pay"), c.pay);
    EXPECT_EQ(shownText(g, "address1"), "12 Main St");
    EXPECT_EQ(shownText(g, "address2"), "Burbank, CA 91502");
    EXPECT_EQ(shownText(g, "date"), "Wed Jan 6  3:00 PM EST ( " + std::to_string(c.hours) + " Hours )");
    EXPECT_EQ(shownText(g, "notes"), "Ring twice");
    // Only the chosen attire, selected, and only the chosen assignment.
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      // The choices not taken exist but are hidden, so the search has to include hidden objects or
      // the assertion below would fail for them.
      const auto attire = g.run.h.driver().findId("attire" + std::to_string(i), {.includeHidden = true});
      ASSERT_TRUE(attire);
      EXPECT_EQ(attire->isShown(), i == 2);
      EXPECT_EQ(std::dynamic_pointer_cast<engine::Switch>(attire)->isOn(), i == 2);
      const auto assignment = g.run.h.driver().findId("assignment" + std::to_string(i), {.includeHidden = true});
      ASSERT_TRUE(assignment);
      EXPECT_EQ(assignment->isShown(), i == 4);
    }
  }
}

TEST(JobDetails, NotesWrapWithinTheirBlockAndNeverOutliveTheirJob) {
  // 600 letters without a space cannot be wrapped between words, which puts the width limit to the
  // test.
  const std::string longNotes(600, 'x');
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay, {{"clientNotes", "Use the side gate " + longNotes}}),
                    job("b", kNow + 2 * kDay)}));
  openCard(g, 0);
  const auto notes = g.run.h.findId("notes");
  ASSERT_TRUE(notes);
  EXPECT_LE(notes->size().width, 280);
  ASSERT_TRUE(notes->parent());
  EXPECT_EQ(notes->parent()->size().height, 68);  // what does not fit is cut
  ASSERT_TRUE(g.press("back"));
  // Job b carries no clientNotes, so the placeholder must replace the notes left by job a.
  openCard(g, 1);
  EXPECT_EQ(shownText(g, "notes"), "No client notes.");
}

TEST(JobDetails, TheCancelButtonShowsOnlyForAnAcceptedJobNotStarted) {
  struct Case {
    const char* name;
    std::int64_t start;
    bool fromAccepted;
    bool shown;
  };
  // The start must lie strictly ahead of the clock: a job starting at kNow itself already has no
  // button. The last row starts an hour ahead as the first does, so only the missing acceptance
  // can hide its button.
  const Case cases[] = {
      {"accepted, ahead", kNow + kHour, true, true},
      {"accepted, starting now", kNow, true, false},
      {"accepted, started", kNow - kHour, true, false},
      {"on offer", kNow + kHour, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardRun g;
    if (c.fromAccepted) {
      openAcceptedJob(g, jobList({job("a", c.start)}, {"a"}));
    } else {
      g.onJobs(jobList({job("a", c.start)}));
      openCard(g);
    }
    EXPECT_EQ(g.shownWithId("cancelJob"), c.shown ? 1 : 0);
    EXPECT_EQ(g.shownWithId("withdrawLabel"), c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_EQ(shownText(g, "withdrawLabel"), "Withdraw from this job");
    }
    // The name is shown for a job opened from the accepted list and not for one on offer.
    EXPECT_EQ(g.shownWithId("name"), c.fromAccepted ? 1 : 0);
  }
}

TEST(JobDetails, WithdrawingAsksFirstRetriesAndLeavesTheAcceptedList) {
  GuardRun g;
  // Four guards differ from the helper's default of two, so the numguards sent below must come
  // from this job. Job b is there to remain once a has gone.
  openAcceptedJob(g, jobList({job("a", kNow + kDay, {{"numGuards", 4}}), job("b", kNow + 2 * kDay)}, {"a", "b"}));
  ASSERT_TRUE(g.press("cancelJob"));
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Withdraw from this job");
  EXPECT_EQ(g.alert()->spec.message,
            "Are you sure you want to withdraw from this job? It leaves your accepted jobs and its place goes back "
            "on offer.");
  // The first button is the one the return key presses: it keeps the job.
  EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"NO", "WITHDRAW"}));
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("NO"));
  g.settle();
  EXPECT_EQ(g.run.fake().count("callFunction:acceptjob"), 0);

  ASSERT_TRUE(g.press("cancelJob"));
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("WITHDRAW"));
  g.settle();
  EXPECT_EQ(g.waitText(), "Cancelling Job");
  // Kept as a copy, because the retry and the second withdrawal must send exactly the same
  // parameters. The job's numGuards goes out under the key numguards.
  const json sent = g.run.fake().last("callFunction:acceptjob")->params;
  EXPECT_EQ(sent, json({{"ownerId", userPointer("g1")},
                        {"jobId", eventPointer("a")},
                        {"status", "Cancelled"},
                        {"numguards", 4}}));
  ASSERT_TRUE(g.run.fake().fail("callFunction:acceptjob", "Network error"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Connection Error");
  // The local record changes only once the backend has agreed, so a failed call leaves the job
  // accepted.
  EXPECT_EQ(g.run.session().myEventData[0]["available"], "Accepted");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  EXPECT_EQ(g.run.fake().last("callFunction:acceptjob")->params, sent);
  // CANCEL gives the withdrawal up: the job stays accepted and the details stay.
  ASSERT_TRUE(g.run.fake().fail("callFunction:acceptjob", "Network error"));
  g.settle();
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("CANCEL"));
  g.settle();
  EXPECT_EQ(g.run.scene(), "jobdetails");
  EXPECT_EQ(g.waitText(), "");
  EXPECT_EQ(g.run.session().myEventData[0]["available"], "Accepted");
  // After CANCEL the button must still work, and the withdrawal starts over with its question.
  ASSERT_TRUE(g.press("cancelJob"));
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("WITHDRAW"));
  g.settle();
  EXPECT_EQ(g.run.fake().last("callFunction:acceptjob")->params, sent);
  ASSERT_TRUE(g.run.fake().answerFunction("acceptjob", "Cancelled"));
  g.settle();

  EXPECT_EQ(g.run.scene(), "accepted");
  // Only job b, two days ahead, is left. Nothing answers a getJobs call here: the accepted list is
  // right without a new fetch, and the flag below shows that none is asked for.
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"2 Day 0 Hrs 0 Mins"});
  EXPECT_EQ(g.waitText(), "");
  EXPECT_FALSE(g.run.session().refresheventdata);
}

}  // namespace

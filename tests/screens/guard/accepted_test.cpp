// The accepted jobs: which jobs get a card, "CANCELLED" for a job its
// client cancelled, the date on the device's clock, the empty states, the
// reload and its RETRY, and opening a job in the accepted mode.

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/screens/guard/guard_run.hpp"

namespace {

using guard_testing::GuardRun;
using guard_testing::job;
using guard_testing::jobList;
using guard_testing::kDay;
using guard_testing::kHour;
using guard_testing::kNow;
using nlohmann::json;

void openAccepted(GuardRun& g) {
  g.run.app->gotoScene("accepted");
  g.settle();
  ASSERT_EQ(g.run.scene(), "accepted");
}

TEST(Accepted, ListsTheJobsTheGuardAccepted) {
  struct Case {
    const char* name;
    json list;
    std::vector<std::string> countdowns;
    int stamps;
  };
  const Case cases[] = {
      {"none accepted", jobList({job("a", kNow + kDay)}), {}, 0},
      {"no jobs at all", jobList({}), {}, 0},
      {"accepted among others",
       jobList({job("a", kNow + kDay), job("b", kNow + 2 * kDay + kHour), job("c", kNow - kHour)}, {"b", "c"}),
       {"2 Day 1 Hrs 0 Mins", "IN PROGRESS"},
       0},
      // Cancelled by its client, also once its time has passed.
      {"cancelled by its client",
       jobList({job("a", kNow + kDay, {{"status", "Cancelled"}}), job("b", kNow - kDay, {{"status", "Cancelled"}})},
               {"a", "b"}),
       {"CANCELLED", "CANCELLED"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardRun g;
    g.onJobs(c.list);
    openAccepted(g);
    EXPECT_EQ(g.countdowns(), c.countdowns);
    EXPECT_EQ(g.stamps(), c.stamps);
    EXPECT_EQ(g.emptyImageShown(), c.countdowns.empty());
    EXPECT_EQ(g.shownWithId("accept"), 0);
    EXPECT_FALSE(g.run.h.shows("No Jobs found, please check back later."));
    EXPECT_EQ(g.run.fake().count("callFunction:getJobs"), 1);  // drawn from memory
  }
}

// Each card says where the guard stands at that job, on the line under it,
// clear of the next card.
TEST(Accepted, EachCardShowsTheGuardsAttendanceThere) {
  GuardRun g;
  const auto at = [](const char* state, const char* by = nullptr) {
    json extra = {{"attendanceState", state}};
    if (by != nullptr) extra["checkOutBy"] = by;
    return extra;
  };
  g.onJobs(jobList({job("a", kNow + kDay, at("Accepted")), job("b", kNow + kHour / 2, at("OnTheWay")),
                    job("c", kNow - kHour, at("CheckedIn")), job("d", kNow - 2 * kHour, at("CheckedOut", "guard")),
                    job("e", kNow - 3 * kHour, at("CheckedOut", "automatic")),
                    job("f", kNow - kHour, {{"attendanceState", "CheckedIn"}, {"status", "Cancelled"}}),
                    job("g", kNow + 2 * kDay, at("Sleeping"))},
                   {"a", "b", "c", "d", "e", "f", "g"}));
  openAccepted(g);
  std::vector<std::string> labels = g.textsOf("attendanceLabel");
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"CHECKED IN", "CHECKED OUT", "CHECKED OUT BY THE SERVICE", "ON THE WAY"}));

  // Every label lies between the bottom of the card above it and the top of the next.
  std::vector<port::Rect> boxes;
  g.forEachShown("jobCard", [&](const engine::DisplayObject& box) { boxes.push_back(box.contentBounds()); });
  std::sort(boxes.begin(), boxes.end(), [](const port::Rect& a, const port::Rect& b) { return a.yMin < b.yMin; });
  ASSERT_EQ(boxes.size(), 7U);
  int placed = 0;
  g.forEachShown("attendanceLabel", [&](const engine::DisplayObject& label) {
    const port::Rect bounds = label.contentBounds();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].yMin > bounds.yMin) continue;
      if (i + 1 < boxes.size() && boxes[i + 1].yMin <= bounds.yMin) continue;
      EXPECT_GE(bounds.yMin, boxes[i].yMax) << label.describe();
      if (i + 1 < boxes.size()) {
        EXPECT_LE(bounds.yMax, boxes[i + 1].yMin) << label.describe();
      }
      ++placed;
    }
  });
  EXPECT_EQ(placed, 4);
}

TEST(Accepted, WithoutAnyFetchAnswerItSaysSo) {
  GuardRun g;
  g.signIn();
  g.run.session().refresheventdata = false;  // the fetch on showjobs is left unanswered
  openAccepted(g);
  EXPECT_TRUE(g.run.h.shows("No Jobs found, please check back later."));
  EXPECT_TRUE(g.emptyImageShown());

  // A reload that finds an accepted job replaces both.
  ASSERT_TRUE(g.press("reload"));
  EXPECT_EQ(g.waitText(), "Updating Jobs");
  // The reload's own request (the one showjobs left is gone with it).
  ASSERT_TRUE(g.run.fake().answer(g.run.fake().last("callFunction:getJobs")->index,
                                  {{"result", jobList({job("a", kNow + kDay)}, {"a"})}}));
  g.settle();
  EXPECT_EQ(g.cards(), 1);
  EXPECT_FALSE(g.emptyImageShown());
  EXPECT_FALSE(g.run.h.shows("No Jobs found, please check back later."));
}

TEST(Accepted, ACancelledJobStaysCancelledThroughTheMinuteTicks) {
  GuardRun g;
  // showjobs lists "b", so the clock runs.
  g.onJobs(jobList({job("a", kNow + 90, {{"status", "Cancelled"}}), job("b", kNow + 2 * 60 + 30),
                    job("c", kNow + 3 * 60 + 30)},
                   {"a", "c"}));
  ASSERT_TRUE(g.clockRunning());
  openAccepted(g);
  EXPECT_EQ(g.countdowns(), (std::vector<std::string>{"CANCELLED", "0 Day 0 Hrs 3 Mins"}));
  g.run.step(5 * 60'000);
  EXPECT_EQ(g.countdowns(), (std::vector<std::string>{"CANCELLED", "IN PROGRESS"}));
  EXPECT_EQ(g.stamps(), 1);
}

TEST(Accepted, WithoutAClockFromTheJobsOnOfferTheCountdownsStayAsBuilt) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + 2 * 60 + 30)}, {"a"}));
  EXPECT_FALSE(g.clockRunning());
  openAccepted(g);
  g.run.step(3 * 60'000);
  EXPECT_EQ(g.countdowns(), std::vector<std::string>{"0 Day 0 Hrs 2 Mins"});
}

TEST(Accepted, TheDateLineShowsTheStartAtThePlace) {
  GuardRun g;
  // 20:00 UTC on the 6th: 3:00 PM at the place in New York, noon on the device.
  g.onJobs(jobList({job("a", kNow + kDay, {{"timeZone", -18000}, {"timeZoneName", "America/New_York"}})}, {"a"}));
  openAccepted(g);
  EXPECT_TRUE(g.run.h.shows("Jan 6 3:00 PM EST ( 4 Hours )"));
  EXPECT_FALSE(g.run.h.shows("Jan 6 12:00 PM ( 4 Hours )"));
}

TEST(Accepted, AFailedReloadKeepsTheListAndRetries) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay)}, {"a"}));
  openAccepted(g);
  ASSERT_TRUE(g.press("reload"));
  ASSERT_TRUE(g.run.fake().fail("callFunction:getJobs", "Network error"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Connection Error");
  EXPECT_EQ(g.waitText(), "Updating Jobs");
  EXPECT_EQ(g.cards(), 1);
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  g.answerJobs(jobList({job("a", kNow + kDay), job("b", kNow + kDay)}, {"a", "b"}));
  EXPECT_EQ(g.cards(), 2);
  EXPECT_EQ(g.waitText(), "");
}

TEST(Accepted, ACardOpensTheJobInTheAcceptedMode) {
  GuardRun g;
  g.onJobs(jobList({job("a", kNow + kDay)}, {"a"}));
  openAccepted(g);
  ASSERT_TRUE(g.press("jobCard"));
  EXPECT_EQ(g.run.scene(), "jobdetails");
  EXPECT_FALSE(g.run.session().showjobinfo);
  ASSERT_TRUE(g.run.h.find("Bo Kim"));
  EXPECT_EQ(g.shownWithId("cancelJob"), 1);
  ASSERT_TRUE(g.press("back"));
  EXPECT_EQ(g.run.scene(), "accepted");
}

}  // namespace

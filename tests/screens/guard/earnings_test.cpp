// The Guard's earnings from the drawer: the week's total, the completed
// jobs with hours, pay and state, the payout account's state with the
// set-up page opened in the browser while it is not ready, and a failed
// fetch's RETRY and CANCEL.

#include <gtest/gtest.h>

#include "screens/guard/earnings.hpp"
#include "tests/screens/guard/guard_run.hpp"

namespace {

using guard_testing::GuardRun;
using guard_testing::jobList;
using nlohmann::json;

// Drives the earnings screen on a simulated device with a signed-in guard and a scripted backend.
// A test opens the screen, which leaves its getEarnings call waiting, then answers or fails that
// call and reads the texts, alerts and buttons that result. The two builders below make the
// answers, and the fixture holds the one running app that its helpers work on. A call has to be
// under way before it can be answered, so a settle stands between a tap or scene change and the
// reply.
json earnings(const char* account, json jobs) {
  return {{"jobs", std::move(jobs)},
          {"weekTotal", 16500},
          {"weekTotalText", "$165"},
          {"weekStart", "2027-01-04"},
          {"weekStartText", "Jan 4, 2027"},
          {"account", account}};
}

// The pay is fixed at 1 while payText varies, so a "$123.75" on the screen can only come from the
// text the backend sent, not from a sum made by the app.
json earnedJob(const char* date, double hours, const char* pay, const char* state) {
  return {{"eventId", "ev"}, {"dateText", date}, {"hours", hours}, {"pay", 1}, {"payText", pay}, {"state", state}};
}

struct EarningsTest : ::testing::Test {
  EarningsTest() {
    // GuardRun registers only its own three job screens, so this one is added here. The member g
    // is already built when the constructor's body runs.
    g.run.app->scenes().add("earnings", [this] { return std::make_unique<screens::Earnings>(*g.run.app); });
  }
  // Signs in with an empty job list and goes to the screen, but leaves getEarnings unanswered so
  // that the test chooses the outcome.
  void open() {
    g.onJobs(jobList({}));
    ASSERT_TRUE(g.run.app->gotoScene("earnings"));
    g.settle();
    ASSERT_EQ(g.run.scene(), "earnings");
  }
  bool shows(const std::string& text) { return g.run.h.shows(text); }
  GuardRun g;
};

TEST_F(EarningsTest, ShowsTheWeeksTotalAndEachJobWithItsHoursPayAndState) {
  open();
  EXPECT_TRUE(shows("Loading earnings..."));
  ASSERT_TRUE(g.run.fake().answerFunction(
      "getEarnings", earnings("ready", json::array({earnedJob("Jan 5, 2027", 4, "$165", "pending"),
                                                    earnedJob("Dec 30, 2026", 3, "$123.75", "paid")}))));
  g.settle();
  for (const char* text : {"THIS WEEK, FROM Jan 4, 2027", "$165", "Jan 5, 2027", "4 hours, pending", "Dec 30, 2026",
                           "$123.75", "3 hours, paid", "COMPLETED JOBS",
                           "Your earnings are paid into your payout account after each job."}) {
    EXPECT_TRUE(shows(text)) << text;
  }
  EXPECT_EQ(g.shownWithId("setupPayouts"), 0) << "nothing to set up";
  EXPECT_EQ(g.shownWithId("earning1"), 1);
}

TEST_F(EarningsTest, EarningsWaitForAPayoutAccountWhoseSetUpOpensInTheBrowser) {
  open();
  // With no account and no jobs, both explanations must show together.
  ASSERT_TRUE(g.run.fake().answerFunction("getEarnings", earnings("none", json::array())));
  g.settle();
  EXPECT_TRUE(shows("Your earnings wait until you set up the account they are paid into: tap SET UP PAYOUTS."));
  EXPECT_TRUE(shows("No completed jobs yet. Each job you work is listed here once it is over."));
  ASSERT_TRUE(g.press("setupPayouts"));
  EXPECT_EQ(g.waitText(), "Opening Payout Set-up");
  // Down, then an answer without an address: RETRY, then CANCEL.
  ASSERT_TRUE(g.run.fake().fail("callFunction:payoutSetup", "Network error"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  // RETRY has to send payoutSetup again, or the answer below would find no call waiting.
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  ASSERT_TRUE(g.run.fake().answerFunction("payoutSetup", json{{"url", "javascript:alert(1)"}}));
  g.settle();
  ASSERT_TRUE(g.alert());
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("CANCEL"));
  g.settle();
  EXPECT_EQ(g.waitText(), "");
  // The javascript: url raised the alert just as the network error did and never reached the
  // browser.
  EXPECT_TRUE(g.run.h.ui().openedUrls().empty());

  ASSERT_TRUE(g.press("setupPayouts"));
  const std::string page = "http://127.0.0.1:1/v1/connect/onboarding/link_1";
  ASSERT_TRUE(g.run.fake().answerFunction("payoutSetup", json{{"url", page}}));
  g.settle();
  EXPECT_EQ(g.waitText(), "");
  EXPECT_EQ(g.run.h.ui().openedUrls(), (std::vector<std::string>{page}));
}

TEST_F(EarningsTest, AnUnfinishedAccountSaysSoAndAFailedFetchOffersRetryAndCancel) {
  open();
  ASSERT_TRUE(g.run.fake().fail("callFunction:getEarnings", "Network error"));
  g.settle();
  ASSERT_TRUE(g.alert());
  EXPECT_EQ(g.alert()->spec.title, "Connection Error");
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("RETRY"));
  g.settle();
  ASSERT_TRUE(g.run.fake().answerFunction("getEarnings", earnings("unfinished", json::array())));
  g.settle();
  EXPECT_TRUE(shows("Your earnings wait until your payout account is set up: tap SET UP PAYOUTS to finish it."));
  EXPECT_EQ(g.shownWithId("setupPayouts"), 1);

  // Leaving and coming back makes the screen fetch again, which gives the next answer a call to
  // meet.
  ASSERT_TRUE(g.run.app->gotoScene("showjobs"));
  g.settle();
  ASSERT_TRUE(g.run.app->gotoScene("earnings"));
  g.settle();
  // An answer of another shape is no answer.
  ASSERT_TRUE(g.run.fake().answerFunction("getEarnings", json{{"jobs", json::array({{{"hours", 4}}})}}));
  g.settle();
  ASSERT_TRUE(g.alert());
  ASSERT_TRUE(g.run.h.driver().pressAlertButton("CANCEL"));
  g.settle();
  EXPECT_TRUE(shows("Your earnings could not be loaded."));
  EXPECT_EQ(g.shownWithId("menu"), 1) << "the menu leads on";
}

}  // namespace

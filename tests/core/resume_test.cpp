// Coming back from the background: the resume chain and where it leaves the
// user, and what a suspend takes away.

#include <gtest/gtest.h>

#include "core/sign_out.hpp"
#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using app_testing::kGuardApproved;
using app_testing::kGuardWaiting;
using nlohmann::json;

// A query answers with a list, so the one record of switches is wrapped in an array; the session
// keeps the record without the list.
const json kSwitches = json::array({{{"guard", false}, {"exec", true}, {"armed", false}}});
// forceupdate is on here, yet 1.5 does not stop the app, while 1.53 does in the forced update
// test. Raising this number could send the other tests to the version screen.
const json kParams = {{"iosversion", 1.5}, {"forceupdate", true}, {"guardPrice", 40}};

// Drives the resume chain one answer at a time: the switches, then the config, then the current
// user, then a route after a second. Each request goes out only when the one before it was
// answered, so the tests step the app between answers.
struct Resume : ::testing::Test {
  Resume() { run.startToMenu(); }

  // Signed in as `user`, on `screen`.
  void on(const std::string& screen, const json& user, int updateMode = 0) {
    // The session is filled in directly, with no sign-in traffic, so the request counts in the
    // tests stay those of start-up and of the resume itself.
    run.session().myData = user;
    run.session().updateMode = updateMode;
    run.fake().setSessionToken("r:session");
    run.h.scenes().gotoScene(screen);
    run.h.settle();
    // A fatal assertion leaves only this helper, and the calling test runs on after it.
    ASSERT_EQ(run.scene(), screen);
  }
  void resume() {
    run.h.device().deliver(port::LifecycleEvent::Resume);
    run.step();
  }
  // Steps 1 and 2 answered.
  void refresh(const json& params = kParams) {
    // The order is fixed: the config request is pending only after the switches were answered and
    // the app has stepped, so swapping the two would fail the assertions.
    ASSERT_TRUE(run.fake().answerQuery("orvikconfig", kSwitches));
    run.step();
    ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", params}}));
    run.step();
  }

  AppRun run;
};

// Walks through the screens with one app, so every count is compared with its value before the
// row.
TEST_F(Resume, RoutesByScreenAndUserKind) {
  struct Row {
    const char* screen;
    // Given as the backend's answer to the user fetch, not as the session's user at the start.
    json user;
    int updateMode;
    bool fetchesUser;
    // Null means the user stays on the screen.
    const char* landsOn;  // re-entered when it is the screen itself
  };
  // Some screens appear twice because the screen alone does not decide: eventsetup goes home only
  // with updateMode 1, approval only for an approved Guard, and support leads to showevents or
  // showjobs by the kind of user.
  const Row rows[] = {
      // Nobody signed in there, or signing in under way: no user fetch.
      {"menu", kClient, 0, false, nullptr},
      {"signin", kClient, 0, false, nullptr},
      {"registerclient", kClient, 0, false, nullptr},
      {"registerguard", kGuardWaiting, 0, false, nullptr},
      {"guardquestions", kGuardWaiting, 0, false, nullptr},
      // A Client.
      {"showevents", kClient, 0, true, "showevents"},
      {"eventsetup", kClient, 1, true, "showevents"},
      {"eventsetup", kClient, 0, true, nullptr},
      {"support", kClient, 0, true, "showevents"},
      {"payment", kClient, 0, true, "showevents"},
      {"showrating", kClient, 0, true, "showevents"},
      {"about", kClient, 0, true, "showevents"},
      {"insurance", kClient, 0, true, nullptr},
      {"addevent", kClient, 0, true, nullptr},
      // A Guard.
      {"showjobs", kGuardApproved, 0, true, "showjobs"},
      {"accepted", kGuardApproved, 0, true, "showjobs"},
      {"approval", kGuardApproved, 0, true, "showjobs"},
      {"approval", kGuardWaiting, 0, true, nullptr},
      {"jobdetails", kGuardApproved, 0, true, "showjobs"},
      {"promotions", kGuardApproved, 0, true, "showjobs"},
      {"documents2", kGuardApproved, 0, true, "showjobs"},
      {"support", kGuardApproved, 0, true, "showjobs"},
      {"about", kGuardApproved, 0, true, "showjobs"},
      {"guardprofile", kGuardApproved, 0, true, nullptr},
      {"thankyou", kGuardWaiting, 0, true, nullptr},
      {"documents", kGuardWaiting, 0, true, nullptr},
      {"location", kGuardWaiting, 0, true, nullptr},
  };
  // The payment screen's receipts, answered whenever it is entered.
  run.fake().autoAnswer("callFunction:getReceipts", {{"result", json::array()}});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.screen) + " as " + row.user.dump() + " updateMode " +
                 std::to_string(row.updateMode));
    // Starts with a stale record that says nothing of the user's kind, so a right landing must
    // come from the record fetched during the resume.
    on(row.screen, json{{"objectId", "stale"}}, row.updateMode);
    // Cleared first, so that finding it set afterwards shows that this row's route set it.
    run.session().refresheventdata = false;
    const int fetchesBefore = run.fake().count("fetchCurrentUser");
    const int landedBefore = row.landsOn ? run.shown(row.landsOn) : 0;
    resume();
    EXPECT_TRUE(run.app->qx().isWaiting());
    refresh();
    EXPECT_EQ(run.session().app_config, kParams);
    EXPECT_EQ(run.session().app_newconfig, (json{{"guard", false}, {"exec", true}, {"armed", false}}));
    // With no user to fetch, the chain ends with the config: the waiting overlay is gone at once
    // and no route follows.
    if (!row.fetchesUser) {
      EXPECT_EQ(run.fake().count("fetchCurrentUser"), fetchesBefore);
      EXPECT_FALSE(run.app->qx().isWaiting());
      EXPECT_EQ(run.scene(), row.screen);
      continue;
    }
    ASSERT_TRUE(run.fake().answer("fetchCurrentUser", row.user));
    run.step();
    EXPECT_EQ(run.session().myData, row.user);
    // Together with the step just before, this stops one short of the full second.
    run.step(998);
    EXPECT_EQ(run.scene(), row.screen) << "the route waits a second";
    run.step(1);
    if (row.landsOn) {
      EXPECT_EQ(run.scene(), row.landsOn);
      // When a screen lands on itself, such as showevents, the scene's name cannot show that it
      // was entered again; only this count can.
      EXPECT_EQ(run.shown(row.landsOn), landedBefore + 1);
      EXPECT_TRUE(run.session().refresheventdata);
    } else {
      EXPECT_EQ(run.scene(), row.screen);
      EXPECT_FALSE(run.app->qx().isWaiting());
      EXPECT_FALSE(run.session().refresheventdata);
    }
    // A request left open here would be answered in place of the next row's and blur its result.
    EXPECT_EQ(run.fake().pending().size(), 0u) << run.fake().pendingNames();
  }
}

// insurance on its own keeps the user where they are, while about leads a Client home. The screen
// changes halfway through the second, so landing on showevents shows that the route was not
// settled when the user's record arrived.
TEST_F(Resume, RouteLooksAtTheScreenCurrentWhenTheTimerFires) {
  on("insurance", kClient);
  resume();
  refresh();
  ASSERT_TRUE(run.fake().answer("fetchCurrentUser", kClient));
  run.step(500);
  run.h.scenes().gotoScene("about");
  run.step(500);
  EXPECT_EQ(run.scene(), "showevents");
}

TEST_F(Resume, RetryRepeatsOnlyTheFailedStep) {
  struct Row {
    const char* failing;
    int configQueries;
    int configFetches;
    int userFetches;
  };
  // The failing request is sent twice and the other two once; a retry that began the chain again
  // would raise the counts of the earlier steps.
  const Row rows[] = {
      {"queryObjects:orvikconfig", 2, 1, 1},
      {"fetchConfig", 1, 2, 1},
      {"fetchCurrentUser", 1, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.failing);
    // A new app for each row keeps the counts and the alert of one failure out of the next.
    AppRun fresh;
    fresh.startToMenu();
    fresh.session().myData = kClient;
    fresh.fake().setSessionToken("r:session");
    fresh.h.scenes().gotoScene("support");
    // Start-up may send these two requests as well, so only the difference from here on belongs to
    // the resume.
    const int queriesBefore = fresh.fake().count("queryObjects:orvikconfig");
    const int fetchesBefore = fresh.fake().count("fetchConfig");
    fresh.h.device().deliver(port::LifecycleEvent::Resume);
    fresh.step();

    // Answers one step. If it is the row's failing one, it is first failed and retried through the
    // alert, and the answer then goes to the repeated request.
    auto answer = [&](const std::string& name, const json& response) {
      if (name == row.failing) {
        ASSERT_TRUE(fresh.fake().fail(name, "The Internet connection appears to be offline."));
        fresh.step();
        const auto* alert = fresh.h.ui().topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->spec.title, "Connection Error");
        EXPECT_EQ(alert->spec.message, "Network error, please check you Internet connection and Retry");
        EXPECT_EQ(alert->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
        // The session holds the id of the open alert.
        EXPECT_EQ(fresh.session().network_alert, alert->id);
        // Every step alike: the overlay stays on under the alert and the retry.
        EXPECT_TRUE(fresh.app->qx().isWaiting());
        ASSERT_TRUE(fresh.h.ui().pressAlertButton("RETRY"));
        fresh.step();
      }
      ASSERT_TRUE(fresh.fake().answer(name, response));
      fresh.step();
    };
    answer("queryObjects:orvikconfig", {{"results", kSwitches}});
    answer("fetchConfig", {{"params", kParams}});
    answer("fetchCurrentUser", kClient);
    fresh.step(1000);

    EXPECT_EQ(fresh.fake().count("queryObjects:orvikconfig") - queriesBefore, row.configQueries);
    EXPECT_EQ(fresh.fake().count("fetchConfig") - fetchesBefore, row.configFetches);
    EXPECT_EQ(fresh.fake().count("fetchCurrentUser"), row.userFetches);
    EXPECT_EQ(fresh.scene(), "showevents");
  }
}

// For each failing step the ones before it are answered first, since the chain would not reach it
// otherwise.
TEST_F(Resume, CancelGivesTheRefreshUpAndLeavesTheUserWhereItWas) {
  for (const char* failing : {"queryObjects:orvikconfig", "fetchConfig", "fetchCurrentUser"}) {
    SCOPED_TRACE(failing);
    on("support", kClient);
    resume();
    if (std::string(failing) != "queryObjects:orvikconfig") {
      ASSERT_TRUE(run.fake().answerQuery("orvikconfig", kSwitches));
      run.step();
    }
    if (std::string(failing) == "fetchCurrentUser") {
      ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", kParams}}));
      run.step();
    }
    ASSERT_TRUE(run.fake().fail(failing, "offline"));
    run.step();
    ASSERT_TRUE(run.h.ui().pressAlertButton("CANCEL"));
    // A full second, long enough for a route to have fired if one had been set.
    run.step(1000);
    EXPECT_FALSE(run.app->qx().isWaiting());
    EXPECT_TRUE(run.h.ui().openAlerts().empty());
    // A finished resume would take a Client from support to showevents, so still being here shows
    // that no route ran.
    EXPECT_EQ(run.scene(), "support") << "not taken home without the user's record";
    EXPECT_TRUE(run.fake().pending().empty()) << run.fake().pendingNames();
  }
}

TEST_F(Resume, ForcedUpdateStopsTheAppOnVersionFromAnyScreen) {
  on("showevents", kClient);
  resume();
  refresh({{"iosversion", 1.53}, {"forceupdate", true}});
  EXPECT_EQ(run.scene(), "version");
  // The chain stops at the config, before the user is asked for.
  EXPECT_EQ(run.fake().count("fetchCurrentUser"), 0);
  run.h.settle();
  EXPECT_FALSE(run.app->qx().isWaiting());

  // Not forced: it carries on.
  on("showevents", kClient);
  resume();
  // The same version number as above, so only the flag makes the difference.
  refresh({{"iosversion", 1.53}, {"forceupdate", false}});
  EXPECT_TRUE(run.fake().isPending("fetchCurrentUser"));
}

TEST_F(Resume, WithoutAnyRecordTheSwitchesStayAsTheyWere) {
  on("menu", kClient);
  // All three are the opposite of those in kSwitches. An empty answer must leave them alone and
  // still let the chain go on to the config.
  run.session().app_newconfig = {{"guard", true}, {"exec", false}, {"armed", true}};
  resume();
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array()));
  run.step();
  EXPECT_EQ(run.session().app_newconfig, (json{{"guard", true}, {"exec", false}, {"armed", true}}));
  EXPECT_TRUE(run.fake().isPending("fetchConfig"));
}

TEST_F(Resume, NobodySignedInSinceLaunchEndsAfterTheRefresh) {
  // Goes to the screen without the helper, which would set a user and a session token.
  run.h.scenes().gotoScene("forgot");
  resume();
  refresh();
  EXPECT_EQ(run.fake().count("fetchCurrentUser"), 0);
  EXPECT_FALSE(run.app->qx().isWaiting());
  EXPECT_EQ(run.h.ui().openAlerts().size(), 0u);
  EXPECT_EQ(run.scene(), "forgot");
}

TEST_F(Resume, ClearsTheBadgeAndHidesTheIntroVideo) {
  on("menu", kClient);
  run.h.device().push().setBadge(3);
  // Made visible first, so that finding it hidden shows the resume's work.
  run.session().splashvideo->setVisible(true);
  resume();
  EXPECT_EQ(run.h.device().push().badge(), 0);
  EXPECT_FALSE(run.session().splashvideo->isVisible());
}

TEST_F(Resume, SuspendTakesTheAlertAwayAndStopsTheCountdown) {
  on("showevents", kClient);
  int ticks = 0;
  run.session().eTimer = run.h.runtime().timers().every(60000, [&] { ++ticks; });
  resume();
  ASSERT_TRUE(run.fake().fail("queryObjects:orvikconfig", "offline"));
  run.step();
  ASSERT_EQ(run.h.ui().openAlerts().size(), 1u);

  run.h.device().deliver(port::LifecycleEvent::Suspend);
  run.step();
  EXPECT_EQ(run.h.ui().openAlerts().size(), 0u);
  // Two minutes would give two ticks if the timer had survived the suspend.
  run.step(120000);
  EXPECT_EQ(ticks, 0);
  // Nothing was retried; the next resume starts the chain again.
  EXPECT_EQ(run.fake().count("queryObjects:orvikconfig"), 2);
  resume();
  // Of the two counted before, one was sent before the first resume and one by it; the third is
  // this resume's own.
  EXPECT_EQ(run.fake().count("queryObjects:orvikconfig"), 3);
}

TEST_F(Resume, AfterASignOutNobodyIsFetched) {
  on("about", kClient);
  // Two parts with an order: the device drops its session token at once, while the logOut request
  // waits until the menu is up, so a slow or failing backend cannot hold the user back.
  core::signOut(*run.app);
  EXPECT_EQ(run.fake().sessionToken(), "") << "the device forgets the session at once";
  EXPECT_FALSE(run.app->signedIn());
  EXPECT_EQ(run.fake().count("logOut"), 0) << "the backend hears of it once the menu is up";
  run.h.settle();
  ASSERT_EQ(run.scene(), "menu");
  EXPECT_EQ(run.fake().count("logOut"), 1) << "the session ends on the backend too";
  EXPECT_EQ(run.fake().sessionToken(), "");
  ASSERT_TRUE(run.fake().fail("logOut", "offline"));  // changes nothing for the user
  run.step();
  EXPECT_EQ(run.scene(), "menu");

  // A screen past the menu on which a signed-in user would be fetched.
  run.h.scenes().gotoScene("forgot");
  run.h.settle();
  resume();
  // No forceupdate field at all, which counts as not forced, so the chain gets as far as looking
  // for a user.
  refresh({{"iosversion", 1.0}});
  run.h.settle();
  EXPECT_EQ(run.fake().count("fetchCurrentUser"), 0);
  EXPECT_FALSE(run.app->qx().isWaiting()) << "the refresh ends with nobody to fetch";
  EXPECT_EQ(run.scene(), "forgot");
}

}  // namespace

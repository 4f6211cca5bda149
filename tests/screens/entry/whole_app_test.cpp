// The whole app through its real start-up order: the splash loads its lists,
// signs in with the login saved on the device and lands where the rules say;
// a later resume refreshes the switches, the configuration and the user.

#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using nlohmann::json;

TEST(WholeApp, StartsSignsInWithTheSavedLoginAndResumes) {
  AppRun run;
  // The video ends by itself after 6000 ms, so settle can get past the splash without finishVideo;
  // the uptime check below shows that the start-up waited for it.
  run.h.ui().setVideoAutoEnd(6000);
  run.saveLogin({{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}});
  run.app->start();
  // The update is forced here too, yet 1.5 still lets the user in, while 2.0 in the next test's
  // table ends on the version screen.
  run.answerStartupLists({{"iosversion", 1.5}, {"forceupdate", true}});
  EXPECT_EQ(run.session().guard_numquestions, 2);
  ASSERT_TRUE(run.fake().answer("signIn", kClient));
  run.h.settle();
  ASSERT_EQ(run.scene(), "showevents");
  EXPECT_TRUE(run.session().refresheventdata);
  EXPECT_GE(run.h.device().loop().uptimeMs(), 6000);
  EXPECT_EQ(run.sideMenu->built, (std::vector<std::string>{"Client"}));
  EXPECT_EQ(run.h.device().push().registrationRequests(), 1);
  EXPECT_EQ(run.notifications->installsLinked, 1);

  // Cleared so that the true expected at the end shows the resume setting it again, not a leftover
  // of the sign-in.
  run.session().refresheventdata = false;
  run.h.device().deliver(port::LifecycleEvent::Suspend);
  run.h.device().deliver(port::LifecycleEvent::Resume);
  run.step();
  // The resume's requests are answered in turn, with a step after each so the app acts on one
  // answer before the next is given.
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array({{{"guard", true}, {"exec", true}, {"armed", false}}})));
  run.step();
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", {{"iosversion", 1.52}, {"guardPrice", 45}}}}));
  run.step();
  json refreshed = kClient;
  refreshed["firstName"] = "Anna";
  ASSERT_TRUE(run.fake().answer("fetchCurrentUser", refreshed));
  run.step(1000);
  EXPECT_EQ(run.session().app_newconfig["armed"], false);
  EXPECT_EQ(run.session().app_config["guardPrice"], 45);
  EXPECT_EQ(run.session().myData, refreshed);
  EXPECT_EQ(run.scene(), "showevents");
  // The scene's name is the same before and after the resume, so the count of 2 is what proves the
  // screen was shown again.
  EXPECT_EQ(run.shown("showevents"), 2);
  EXPECT_TRUE(run.session().refresheventdata);
}

TEST(WholeApp, EndsWhereTheSavedLoginAndTheConfigurationLead) {
  struct Row {
    const char* what;
    // Without a value nothing is saved on the device and no sign-in is answered, so that row must
    // reach the menu by itself.
    std::optional<json> saved;
    json params;
    const char* endsOn;
  };
  const json saved = {{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}};
  const Row rows[] = {
      {"no saved login", std::nullopt, json::object(), "menu"},
      {"saved login", saved, json::object(), "showevents"},
      {"saved login, forced update", saved, {{"iosversion", 2.0}, {"forceupdate", true}}, "version"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new run for each row, so a login saved for one cannot sign in the next.
    AppRun run;
    run.h.ui().setVideoAutoEnd(6000);
    if (row.saved) run.saveLogin(*row.saved);
    run.app->start();
    run.answerStartupLists(row.params);
    if (row.saved) {
      ASSERT_TRUE(run.fake().answer("signIn", kClient));
    }
    run.h.settle();
    EXPECT_EQ(run.scene(), row.endsOn);
  }
}

}  // namespace

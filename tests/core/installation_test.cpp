#include "core/installation.hpp"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "tests/core/real_parts.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using app_testing::kGuardApproved;
using app_testing::signInAs;
using nlohmann::json;

json userPointer(const std::string& id) { return {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", id}}; }

// The app with its own installation handling, on a device of that platform,
// started to the menu.
std::unique_ptr<AppRun> startOn(const std::string& platform = "ios") {
  sim::SimConfig config;
  config.platformName = platform;
  auto run = std::make_unique<AppRun>(config);
  app_testing::useRealParts(*run);
  run->startToMenu();
  return run;
}

bool printed(AppRun& run, const std::string& line) {
  const auto& lines = run.h.device().printer().printed();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Installation, TheRegistrationResultCreatesTheRecordOfTheDevicesKind) {
  struct Row {
    const char* platform;
    json user;  // myData when the token comes
    json fields;
  };
  const json ios = {{"deviceType", "ios"}, {"deviceToken", "tok-1"}, {"badge", 0}};
  const json android = {{"deviceType", "android"},         {"deviceToken", "tok-1"},     {"pushType", "gcm"},
                        {"GCMSenderId", "123456789012"},    {"deviceName", "Test Phone"}, {"deviceModel", "iPhone10,4"}};
  json iosLinked = ios;
  iosLinked["user"] = userPointer("c1");
  json androidLinked = android;
  androidLinked["user"] = userPointer("c1");
  json noId = kClient;
  noId.erase("objectId");
  const Row table[] = {
      {"ios", kClient, iosLinked},
      {"linux", kClient, iosLinked},  // anything but Android counts as iOS
      {"android", kClient, androidLinked},
      {"ios", noId, ios},  // no user known yet: linked at the next sign-in
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::string(row.platform) + " " + row.user.dump());
    auto run = startOn(row.platform);
    signInAs(*run, row.user);
    EXPECT_EQ(run->fake().count("saveInstallation"), 0);  // no record yet: nothing to link
    ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
    run->step();
    const auto* call = run->fake().last("registerInstallation");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->params, row.fields);
    ASSERT_TRUE(run->fake().answer("registerInstallation", {{"objectId", "inst1"}, {"createdAt", "x"}}));
    run->step();
    EXPECT_EQ(run->session().install_objectId, "inst1");
  }
}

TEST(Installation, TheNextSignInRelinksTheLastRecordAndRegistersAgain) {
  auto run = startOn();
  signInAs(*run, kClient);
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", {{"objectId", "inst1"}}));
  run->step();

  signInAs(*run, kGuardApproved);
  const auto* link = run->fake().last("saveInstallation");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->objectId, "inst1");
  EXPECT_EQ(link->params, (json{{"user", userPointer("g1")}}));
  EXPECT_EQ(run->h.device().push().registrationRequests(), 2);
  ASSERT_TRUE(run->fake().fail("saveInstallation", "Network error"));  // ignored
  run->step();

  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-2"));
  run->step();
  EXPECT_EQ(run->fake().count("registerInstallation"), 2);  // each result makes a new record
  EXPECT_EQ(run->fake().last("registerInstallation")->params["user"], userPointer("g1"));
  ASSERT_TRUE(run->fake().answer("registerInstallation", {{"objectId", "inst2"}}));
  run->step();
  EXPECT_EQ(run->session().install_objectId, "inst2");
}

TEST(Installation, AFailedRegistrationOnlyPrints) {
  struct Row {
    const char* what;
    void (*answer)(AppRun&);
  };
  const Row table[] = {
      {"the backend refuses", [](AppRun& r) { ASSERT_TRUE(r.fake().fail("registerInstallation", "bad token", 400)); }},
      {"no objectId in the answer", [](AppRun& r) { ASSERT_TRUE(r.fake().answer("registerInstallation", json::object())); }},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    auto run = startOn();
    signInAs(*run, kClient);
    ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
    run->step();
    row.answer(*run);
    run->step();
    EXPECT_FALSE(run->session().install_objectId.has_value());
    EXPECT_TRUE(printed(*run, "Installation error"));
    EXPECT_EQ(run->h.driver().sceneName(), "showevents");
    EXPECT_TRUE(run->h.ui().openAlerts().empty());

    signInAs(*run, kClient);  // nothing to relink yet
    EXPECT_EQ(run->fake().count("saveInstallation"), 0);
  }
}

TEST(Installation, ARefusedPushRegistrationOrANotificationCreatesNothing) {
  auto run = startOn();
  signInAs(*run, kClient);
  ASSERT_TRUE(run->h.device().push().failRegistration("no permission"));
  run->step();
  run->h.device().push().setBadge(3);
  run->h.device().deliverPush({{"custom", "newjob"}});
  run->step();
  EXPECT_EQ(run->h.device().push().badge(), 0);
  EXPECT_EQ(run->fake().count("registerInstallation"), 0);
  EXPECT_FALSE(run->session().install_objectId.has_value());
}

}  // namespace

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

constexpr const char* kInstallationId = "0d9e8f7a-6b5c-4d3e-8f2a-1b0c9d8e7f6a";
// What Parse Server answers to a registration it files under the device's
// existing record: an update's answer, without an objectId.
const json kMerged = {{"updatedAt", "2027-01-05T20:00:00.000Z"}};

// The app with its own installation handling, on a device of that platform
// (keeping that installation id), started to the menu.
std::unique_ptr<AppRun> startOn(const std::string& platform = "ios", const std::string& installationId = kInstallationId) {
  sim::SimConfig config;
  config.platformName = platform;
  config.installationId = installationId;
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
    std::string installationId = kInstallationId;  // the device's
  };
  const json ios = {{"deviceType", "ios"}, {"deviceToken", "tok-1"}, {"badge", 0}, {"installationId", kInstallationId}};
  const json android = {{"deviceType", "android"},      {"deviceToken", "tok-1"},     {"pushType", "gcm"},
                        {"GCMSenderId", "123456789012"}, {"deviceName", "Test Phone"}, {"deviceModel", "iPhone10,4"},
                        {"installationId", kInstallationId}};
  json withoutId = ios;
  withoutId.erase("installationId");
  withoutId["user"] = userPointer("c1");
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
      {"ios", kClient, withoutId, ""},  // a device that keeps no installation id
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::string(row.platform) + " " + row.user.dump() + " " + row.installationId);
    auto run = startOn(row.platform, row.installationId);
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
      {"no connection", [](AppRun& r) { ASSERT_TRUE(r.fake().failOffline("registerInstallation")); }},
      {"an answer that cannot be read", [](AppRun& r) { ASSERT_TRUE(r.fake().failUnreadable("registerInstallation", 200)); }},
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

// Every sign-in registers the device again; the backend files each later
// registration under the device's record and answers as for an update.
TEST(Installation, ARegistrationTheBackendMergedIsASuccessAndKeepsTheRecordsId) {
  auto run = startOn();
  signInAs(*run, kClient);
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", {{"objectId", "inst1"}}));
  run->step();

  signInAs(*run, kGuardApproved);
  ASSERT_TRUE(run->fake().answer("saveInstallation", kMerged));
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
  run->step();
  const auto* again = run->fake().last("registerInstallation");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->params["installationId"], kInstallationId);
  EXPECT_EQ(again->params["user"], userPointer("g1")) << "the registration itself links the new user";
  ASSERT_TRUE(run->fake().answer("registerInstallation", kMerged));
  run->step();
  EXPECT_FALSE(printed(*run, "Installation error"));
  EXPECT_EQ(run->session().install_objectId, "inst1");

  signInAs(*run, kClient);
  ASSERT_NE(run->fake().last("saveInstallation"), nullptr);
  EXPECT_EQ(run->fake().last("saveInstallation")->objectId, "inst1");
  EXPECT_EQ(run->fake().last("saveInstallation")->params, (json{{"user", userPointer("c1")}}));
  ASSERT_TRUE(run->fake().answer("saveInstallation", kMerged));
  // Even with a new token the device's id finds the same record.
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-2"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", kMerged));
  run->step();
  EXPECT_EQ(run->session().install_objectId, "inst1");
  EXPECT_FALSE(printed(*run, "Installation error"));
}

// The app's first registration in this run already finds the device's
// record (made in an earlier run): no objectId is known, so the next sign-in
// links its user by registering the device again.
TEST(Installation, WithoutAKnownIdTheNextSignInLinksByRegisteringAgain) {
  auto run = startOn();
  json anonymous = kClient;
  anonymous.erase("objectId");
  signInAs(*run, anonymous);
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", kMerged));
  run->step();
  EXPECT_FALSE(printed(*run, "Installation error"));
  EXPECT_FALSE(run->session().install_objectId.has_value());

  signInAs(*run, kGuardApproved);
  EXPECT_EQ(run->fake().count("saveInstallation"), 0);
  ASSERT_EQ(run->fake().count("registerInstallation"), 2);
  const auto* link = run->fake().last("registerInstallation");
  EXPECT_EQ(link->params["deviceToken"], "tok-1");
  EXPECT_EQ(link->params["installationId"], kInstallationId);
  EXPECT_EQ(link->params["user"], userPointer("g1"));
  ASSERT_TRUE(run->fake().answer("registerInstallation", kMerged));
  run->step();
  EXPECT_TRUE(printed(*run, "installation linked to the user"));
  EXPECT_FALSE(printed(*run, "Installation error"));

  // The backend made a new record after all (the old one was removed): its
  // id serves from then on.
  signInAs(*run, kClient);
  ASSERT_TRUE(run->fake().answer("registerInstallation", {{"objectId", "inst9"}}));
  run->step();
  EXPECT_EQ(run->session().install_objectId, "inst9");
}

// A device without an installation id is known to the backend by its token
// only: an answer merged for another token is another record than the one
// made before, whose id no longer serves.
TEST(Installation, WithoutAnInstallationIdAMergeForAnotherTokenDropsTheIdKnown) {
  auto run = startOn("ios", "");
  signInAs(*run, kClient);
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", {{"objectId", "inst1"}}));
  run->step();

  signInAs(*run, kGuardApproved);
  ASSERT_TRUE(run->fake().answer("saveInstallation", kMerged));
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-1"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", kMerged));
  run->step();
  EXPECT_EQ(run->session().install_objectId, "inst1") << "the same token: the same record";

  signInAs(*run, kClient);
  ASSERT_TRUE(run->fake().answer("saveInstallation", kMerged));
  ASSERT_TRUE(run->h.device().push().answerRegistration("tok-2"));
  run->step();
  ASSERT_TRUE(run->fake().answer("registerInstallation", kMerged));
  run->step();
  EXPECT_FALSE(run->session().install_objectId.has_value());

  signInAs(*run, kGuardApproved);
  EXPECT_EQ(run->fake().count("saveInstallation"), 2) << "inst1 is not linked again";
  EXPECT_EQ(run->fake().last("registerInstallation")->params["deviceToken"], "tok-2");
  EXPECT_FALSE(printed(*run, "Installation error"));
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

// The app started through its real start-up order on the simulated device.

#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using nlohmann::json;

TEST(StartUp, RunsItsStepsInOrderAndHandsOverToTheSplash) {
  sim::SimConfig config;
  config.launchArguments = {{"notification", {{"custom", "newjob"}}}};
  AppRun run(config);
  run.app->start();

  const auto& printed = run.h.device().printer().printed();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), "*** DEVELOPMENT ***");
  EXPECT_EQ(run.h.ui().statusBarVisible(), false);
  EXPECT_TRUE(run.h.ui().ambientAudio());
  // The backend of the mode, its log going through the diagnostics.
  EXPECT_EQ(run.backendConfig.serverUrl, "https://dev.invalid/parse");
  EXPECT_EQ(run.backendConfig.applicationId, "devAppId");
  EXPECT_EQ(run.backendConfig.restKey, "devRestKey");
  EXPECT_TRUE(run.backendConfig.logger);
  // Behind the opaque curtain, the wait overlay hidden, on the splash.
  EXPECT_EQ(run.app->qx().curtainAlpha(), 1);
  EXPECT_FALSE(run.app->qx().isWaiting());
  EXPECT_EQ(run.scene(), "splash");
  EXPECT_TRUE(run.h.scenes().discardOnChange());
  // The notification that launched the app went to the handler.
  ASSERT_EQ(run.notifications->events.size(), 1u);
  EXPECT_EQ(run.notifications->events[0].payload, (json{{"custom", "newjob"}}));

  // Nothing is asked of the backend before the splash's first timer.
  run.step(99);
  EXPECT_TRUE(run.fake().calls().empty()) << run.fake().pendingNames();
  run.step(1);
  EXPECT_TRUE(run.fake().isPending("queryObjects:questions"));
}

TEST(StartUp, ListensToNotificationsAndLifecycleEvents) {
  AppRun run;
  run.app->start();
  EXPECT_TRUE(run.notifications->events.empty());
  run.h.device().deliverPush({{"custom", "guardapprove"}});
  ASSERT_EQ(run.notifications->events.size(), 1u);
  EXPECT_EQ(run.notifications->events[0].type, port::PushEvent::Type::Remote);

  run.h.device().push().setBadge(4);
  run.h.device().deliver(port::LifecycleEvent::Start);
  EXPECT_EQ(run.h.device().push().badge(), 0);
}

TEST(StartUp, RunsWithoutTheLaterParts) {
  app_testing::AppOptionsForTest options;
  options.withParts = false;
  sim::SimConfig config;
  config.launchArguments = {{"notification", {{"custom", "newjob"}}}};
  AppRun run(config, options);
  run.app->start();
  run.h.device().deliverPush({{"custom", "newjob"}});
  EXPECT_EQ(run.app->sideMenu(), nullptr);
  EXPECT_EQ(run.app->notifications(), nullptr);
  EXPECT_EQ(run.scene(), "splash");
}

}  // namespace

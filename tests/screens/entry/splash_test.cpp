// The splash screen: its loading chain, the race between the intro video and
// the automatic sign-in, and where the run goes from there.

#include "screens/entry/splash.hpp"

#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using nlohmann::json;

// The saved login for tests with an automatic sign-in. The chain test checks that user name and
// password reach the request unchanged, the space in the password included, and that `autologin`
// stays out of it.
const json kSaved = {{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}};

// Every test gets a new fixture and so its own run, not yet started. A saved login has to be
// stored before `start()`, which is why `saveLogin` comes first in each test that uses one.
struct SplashTest : ::testing::Test {
  // Null when the scene found is not a `Splash`. The tests read `introState()` straight from the
  // result, so call it only while the splash scene exists.
  screens::Splash* splash() { return dynamic_cast<screens::Splash*>(run.h.scenes().find("splash")); }
  sim::SimVideoPlayer* video() { return run.h.driver().video(); }
  // The chain to its end, then the sign-in request answered by `answer`.
  void loadThenSignIn(const std::function<void()>& answer) {
    // Answers the whole loading chain, so the sign-in must be the next request waiting. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    run.answerStartupLists();
    ASSERT_TRUE(run.fake().isPending("signIn")) << run.fake().pendingNames();
    // The caller decides how the sign-in ends. The step after it lets the app act on the answer
    // before the test looks at the result.
    answer();
    run.step();
  }

  AppRun run;
};

TEST_F(SplashTest, PlaysTheIntroVideoCentredAndFadesItIn) {
  run.app->start();
  run.step();
  ASSERT_NE(video(), nullptr);
  EXPECT_TRUE(video()->isPlaying());
  EXPECT_EQ(video()->file(), run.h.device().directories().resources / "Lumo_intro_2.mp4");
  const auto& node = run.session().splashvideo;
  ASSERT_NE(node, nullptr);
  // The video is larger than the 320 x 568 screen on both axes, so it is its centre that is
  // checked: (160, 284) is the middle of that screen.
  EXPECT_EQ(node->size(), (port::Size{420, 610}));
  EXPECT_EQ(node->contentBounds().center(), (port::Point{160, 284}));
  // Catches the fade just before its end: 380 ms on, the alpha is above 0.9 but not yet 1, and 20
  // ms more bring it to exactly 1.
  run.step(380);
  EXPECT_GT(node->alpha(), 0.9);
  EXPECT_LT(node->alpha(), 1);
  run.step(20);
  EXPECT_EQ(node->alpha(), 1);
  EXPECT_EQ(splash()->introState(), screens::Splash::IntroState::Playing);
}

TEST_F(SplashTest, ChainStoresWhatItLoadsInOrder) {
  run.saveLogin(kSaved);
  run.app->start();
  // Two configuration rows are answered on purpose. Only the first may end up in `app_newconfig`,
  // so the `exec` value of the second must not show below.
  run.answerStartupLists({{"iosversion", 1.5}, {"guardPrice", 30}},
                         json::array({{{"guard", true}, {"exec", false}, {"armed", true}}, {{"exec", true}}}));
  // The recorded calls give the order in which the requests went out. Each step starts after the
  // one before is answered, and the sign-in comes last, once the configuration is there.
  std::vector<std::string> order;
  for (const auto& call : run.fake().calls()) order.push_back(call.name());
  EXPECT_EQ(order, (std::vector<std::string>{"queryObjects:questions", "queryObjects:catchment",
                                             "queryObjects:promotions", "queryObjects:orvikconfig", "fetchConfig",
                                             "signIn"}));
  // The indices rely on the order just compared: 0 is questions, 1 catchment, 2 promotions and 5
  // the sign-in. A new step in the chain shifts them.
  EXPECT_EQ(run.fake().calls()[0].params["order"], "questionNum");
  // Fences are asked for without any filter, promotions only when active.
  EXPECT_EQ(run.fake().calls()[1].params["where"], json::object());
  EXPECT_EQ(run.fake().calls()[2].params["where"], (json{{"promoactive", true}}));
  EXPECT_EQ(run.fake().calls()[5].params, (json{{"username", "ann@example.test"}, {"password", "pw 1"}}));

  const core::Session& s = run.session();
  // The count is stored beside the list and has to agree with its size.
  EXPECT_EQ(s.guard_numquestions, 2);
  EXPECT_EQ(s.guard_questions.size(), 2u);
  EXPECT_EQ(s.geo_fences, json::array({{{"top", 34.2}}}));
  EXPECT_EQ(s.promo_data.size(), 1u);
  // The two configurations stay apart: `app_newconfig` is the first `orvikconfig` row,
  // `app_config` the parameters from `fetchConfig`.
  EXPECT_EQ(s.app_newconfig, (json{{"guard", true}, {"exec", false}, {"armed", true}}));
  EXPECT_EQ(s.app_config, (json{{"iosversion", 1.5}, {"guardPrice", 30}}));
  EXPECT_EQ(s.login_info, kSaved);
}

TEST_F(SplashTest, SignInBeforeTheVideoEndsWaitsForTheVideo) {
  run.saveLogin(kSaved);
  run.app->start();
  loadThenSignIn([&] { run.fake().answer("signIn", kClient); });
  // The sign-in is done but the video still plays, so the splash only notes where to go. The
  // session already holds the user, and the installation is linked without waiting for the video.
  EXPECT_EQ(splash()->introState(), screens::Splash::IntroState::ToHome);
  EXPECT_EQ(run.session().myData, kClient);
  EXPECT_EQ(run.notifications->installsLinked, 1);
  // Five seconds pass without a change of scene: time alone does not end the wait, only the video
  // does.
  run.step(5000);
  EXPECT_EQ(run.scene(), "splash");

  // The end of the video hides it at once, but the change of scene comes later: 399 ms on, the
  // splash is still there, and `settle()` lets the rest run.
  ASSERT_TRUE(run.h.driver().finishVideo());
  EXPECT_FALSE(run.session().splashvideo->isVisible());
  run.step(399);
  EXPECT_EQ(run.scene(), "splash");
  run.h.settle();
  EXPECT_EQ(run.scene(), "showevents");
  EXPECT_TRUE(run.session().refresheventdata);
  // Sign-in and video end both lead towards home, yet the scene may be shown only once.
  EXPECT_EQ(run.shown("showevents"), 1);
}

TEST_F(SplashTest, VideoEndingFirstLetsTheSignInFinishAtOnce) {
  run.saveLogin(kSaved);
  run.app->start();
  run.step();
  ASSERT_TRUE(run.h.driver().finishVideo());
  // The mirror of the test before: the end of the video is only noted, and the splash stays until
  // the sign-in is answered.
  EXPECT_EQ(splash()->introState(), screens::Splash::IntroState::VideoOver);
  EXPECT_EQ(run.scene(), "splash");
  loadThenSignIn([&] { run.fake().answer("signIn", kClient); });
  run.h.settle();
  EXPECT_EQ(run.scene(), "showevents");
  EXPECT_EQ(run.shown("showevents"), 1);
  EXPECT_FALSE(run.session().splashvideo->isVisible());
}

// A guard who is neither approved nor has uploaded pictures goes to `thankyou` instead of the home
// used for a client.
TEST_F(SplashTest, GuardHomeFollowsTheRoutingRule) {
  run.saveLogin(kSaved);
  run.app->start();
  run.h.driver().finishVideo();
  loadThenSignIn([&] {
    run.fake().answer("signIn", {{"UserType", "Guard"}, {"Approved", false}, {"uploadedPics", false}});
  });
  run.h.settle();
  EXPECT_EQ(run.scene(), "thankyou");
}

// Four reasons for having no signed-in user, each with the video ending before and after the
// loading: eight runs that must all end on the menu.
TEST_F(SplashTest, WithoutAnAutomaticSignInTheMenuFollowsTheVideo) {
  struct Row {
    const char* what;
    // Without a value, `saveLogin` is not called at all, which differs from a saved login whose
    // `autologin` is false.
    std::optional<json> saved;
    std::function<void(AppRun&)> signIn;  // null: no sign-in is tried
  };
  const Row rows[] = {
      {"no saved login", std::nullopt, nullptr},
      {"autologin false", json{{"username", "ann@example.test"}, {"password", "pw"}, {"autologin", false}},
       nullptr},
      {"password refused", kSaved,
       [](AppRun& r) { r.fake().fail("signIn", "Invalid username/password.", 101); }},
      {"network failure", kSaved, [](AppRun& r) { r.fake().fail("signIn", "offline"); }},
  };
  for (const Row& row : rows) {
    for (const bool videoFirst : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (videoFirst ? ", video first" : ", video last"));
      // Each combination needs an app that has not started yet, so the fixture's own `run` stays
      // unused here.
      AppRun fresh;
      if (row.saved) fresh.saveLogin(*row.saved);
      fresh.app->start();
      fresh.step();
      if (videoFirst) fresh.h.driver().finishVideo();
      fresh.answerStartupLists();
      // Rows with a function must have a sign-in waiting to be answered; for the others the test
      // proves that no request was sent.
      if (row.signIn) {
        row.signIn(fresh);
        fresh.step();
      } else {
        EXPECT_EQ(fresh.fake().count("signIn"), 0);
      }
      // With the video last, everything else is finished here, and three seconds more must not
      // bring the menu.
      if (!videoFirst) {
        fresh.step(3000);
        EXPECT_EQ(fresh.scene(), "splash") << "the menu waits for the video";
        fresh.h.driver().finishVideo();
      }
      fresh.h.settle();
      EXPECT_EQ(fresh.scene(), "menu");
      EXPECT_EQ(fresh.shown("menu"), 1);
      // The user did not ask for this sign-in, so a refused password or a lost connection leads to
      // the menu without an alert.
      EXPECT_TRUE(fresh.h.ui().alerts().empty()) << "no message";
      EXPECT_FALSE(fresh.session().splashvideo->isVisible());
      // Nobody is signed in, so the device must not have been asked to register for push messages.
      EXPECT_EQ(fresh.h.device().push().registrationRequests(), 0);
    }
  }
}

TEST_F(SplashTest, ForcedUpdateWithASavedLoginEndsOnVersion) {
  run.saveLogin(kSaved);
  run.app->start();
  run.h.driver().finishVideo();
  run.answerStartupLists({{"iosversion", 1.6}, {"forceupdate", true}});
  // The sign-in succeeds, but the forced update wins: the run ends on `version` and `showevents`
  // is not shown even for a moment.
  ASSERT_TRUE(run.fake().answer("signIn", kClient));
  run.h.settle();
  EXPECT_EQ(run.scene(), "version");
  EXPECT_EQ(run.shown("showevents"), 0);
}

// The same configuration as in the test before, only without a saved login. The forced update
// alone does not keep the user from the menu.
TEST_F(SplashTest, ForcedUpdateWithoutASavedLoginStillReachesTheMenu) {
  run.app->start();
  run.h.driver().finishVideo();
  run.answerStartupLists({{"iosversion", 1.6}, {"forceupdate", true}});
  run.h.settle();
  EXPECT_EQ(run.scene(), "menu");
}

TEST_F(SplashTest, RetryRepeatsOnlyTheFailedStepThenGoesOn) {
  const char* steps[] = {"queryObjects:questions", "queryObjects:catchment", "queryObjects:promotions",
                         "queryObjects:orvikconfig", "fetchConfig"};
  // One run for each step of the chain, with only that step failing the first time.
  for (const char* failing : steps) {
    SCOPED_TRACE(failing);
    AppRun fresh;
    fresh.app->start();
    fresh.step(100);
    for (const char* name : steps) {
      // Being pending proves that the answer to the step before, or the RETRY, led to this
      // request.
      ASSERT_TRUE(fresh.fake().isPending(name)) << fresh.fake().pendingNames();
      // One side is made a `std::string` so that the text is compared, not the two pointers.
      if (name == std::string(failing)) {
        ASSERT_TRUE(fresh.fake().fail(name, "offline"));
        fresh.step();
        const auto* alert = fresh.h.ui().topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->spec.title, "Connection Error");
        EXPECT_EQ(alert->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
        // The session keeps the id of the open alert.
        EXPECT_EQ(fresh.session().network_alert, alert->id);
        fresh.step(5000);
        // The failed request is gone and no other has started, even after five seconds: the chain
        // rests until the button is pressed.
        EXPECT_EQ(fresh.fake().pending().size(), 0u) << "nothing goes on until RETRY";
        ASSERT_TRUE(fresh.h.ui().pressAlertButton("RETRY"));
        fresh.step();
      }
      // `answerQuery` takes the bare class name, so the 13 characters of `queryObjects:` are cut
      // off: `queryObjects:questions` becomes `questions`. `fetchConfig` is no query and is
      // answered by its full name.
      ASSERT_TRUE(name == std::string("fetchConfig") ? fresh.fake().answer(name, {{"params", json::object()}})
                                                     : fresh.fake().answerQuery(std::string(name).substr(13),
                                                                                json::array()));
      fresh.step();
    }
    // The failed step was sent twice, the others once: RETRY does not start the chain again from
    // the top.
    for (const char* name : steps) EXPECT_EQ(fresh.fake().count(name), name == std::string(failing) ? 2 : 1) << name;
    fresh.step(100);
    fresh.h.driver().finishVideo();
    fresh.h.settle();
    EXPECT_EQ(fresh.scene(), "menu");
  }
}

// The second step fails here, so that a restart from the first step would show in the counts.
TEST_F(SplashTest, CancelLeavesAWayToTryAgainThatGoesOnWithoutTheVideo) {
  run.app->start();
  run.step(100);
  ASSERT_TRUE(run.fake().answerQuery("questions", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().fail("queryObjects:catchment", "offline"));
  run.step();
  ASSERT_TRUE(run.h.ui().pressAlertButton("CANCEL"));
  run.step(500);
  EXPECT_TRUE(run.h.ui().openAlerts().empty());
  EXPECT_TRUE(run.h.shows("The service cannot be reached. Check the Internet connection, then try again."));
  EXPECT_FALSE(run.session().splashvideo->isVisible()) << "the words are not under the video";
  EXPECT_EQ(run.fake().pending().size(), 0u);

  // The button takes the place of the closed alert. Pressing it removes the message and sends the
  // failed step again.
  ASSERT_TRUE(run.h.tapId("tryAgain"));
  run.step();
  EXPECT_FALSE(run.h.shows("The service cannot be reached. Check the Internet connection, then try again."));
  EXPECT_EQ(run.fake().count("queryObjects:catchment"), 2);
  EXPECT_EQ(run.fake().count("queryObjects:questions"), 1) << "only the failed step again";
  // The remaining steps are answered one at a time, since each request goes out only after the one
  // before it is answered.
  ASSERT_TRUE(run.fake().answerQuery("catchment", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("promotions", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", json::object()}}));
  // `finishVideo` is never called in this test; reaching the menu shows that hiding the video
  // ended the wait for it.
  run.h.settle();
  EXPECT_EQ(run.scene(), "menu") << "the video, hidden, is not waited for";
}

TEST_F(SplashTest, AFailingVideoShowsItsErrorAndStillLetsTheSplashFinish) {
  run.app->start();
  run.step();
  ASSERT_TRUE(run.h.driver().failVideo("The file cannot be decoded."));
  const auto* alert = run.h.ui().topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->spec.title, "Error!");
  EXPECT_EQ(alert->spec.message, "The file cannot be decoded.");
  // Only OK is offered, with no RETRY: the loading does not depend on the video.
  EXPECT_EQ(alert->spec.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(run.session().network_alert, alert->id);
  run.h.ui().pressAlertButton("OK");
  // The failure counts as the end of the video, so the answered chain leads to the menu with no
  // `finishVideo`.
  run.answerStartupLists();
  run.h.settle();
  EXPECT_EQ(run.scene(), "menu");
}

TEST_F(SplashTest, AMissingVideoFileCountsAsAFailedVideo) {
  // The file has to go before `start()`, because the splash opens it on its way up.
  std::filesystem::remove(run.h.device().directories().resources / "Lumo_intro_2.mp4");
  run.app->start();
  run.step();
  ASSERT_NE(run.h.ui().topAlert(), nullptr);
  EXPECT_EQ(run.h.ui().topAlert()->spec.title, "Error!");
  // Unlike in the test before, the alert is left open, and the splash still moves on beneath it.
  run.answerStartupLists();
  run.h.settle();
  EXPECT_EQ(run.scene(), "menu");
}

// Not a `SplashTest`, because the simulator flag has to be in the configuration when the `AppRun`
// is built, and the fixture builds its own with the defaults.
TEST(SplashInSimulator, DoesNotWaitForTheVideo) {
  sim::SimConfig config;
  config.isSimulator = true;
  AppRun run(config);
  run.saveLogin(kSaved);
  run.app->start();
  run.step();
  auto* splash = dynamic_cast<screens::Splash*>(run.h.scenes().find("splash"));
  ASSERT_NE(splash, nullptr);
  // The state says the video is over right from the first step, although it is still playing, as
  // `finishVideo` succeeds just below.
  EXPECT_EQ(splash->introState(), screens::Splash::IntroState::VideoOver);
  ASSERT_TRUE(run.h.driver().finishVideo());  // the video ending first finishes nothing
  run.h.settle();
  EXPECT_EQ(run.scene(), "splash");
  run.answerStartupLists();
  ASSERT_TRUE(run.fake().answer("signIn", kClient));
  run.h.settle();
  EXPECT_EQ(run.scene(), "showevents");
  EXPECT_EQ(run.shown("showevents"), 1);
}

TEST_F(SplashTest, AResumeRefreshesButLeavesTheSplashToFinish) {
  run.saveLogin(kSaved);
  run.app->start();
  run.step(100);
  // Leaves the splash waiting for the catchment list, so the resume arrives in the middle of the
  // chain.
  ASSERT_TRUE(run.fake().answerQuery("questions", json::array()));
  run.step();

  run.h.device().deliver(port::LifecycleEvent::Suspend);
  run.h.device().deliver(port::LifecycleEvent::Resume);
  run.step();
  EXPECT_FALSE(run.session().splashvideo->isVisible());
  EXPECT_TRUE(run.app->qx().isWaiting());
  // Both chains run side by side; the resume stops after the configuration.
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array({{{"guard", false}}})));
  // This answer belongs to the resume's own request: the splash's chain is still at catchment and
  // has not asked for `orvikconfig` yet.
  run.step();
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", {{"iosversion", 1.4}}}}));
  run.step();
  EXPECT_FALSE(run.app->qx().isWaiting());
  EXPECT_EQ(run.fake().count("fetchCurrentUser"), 0);
  // The row the resume fetched is stored in the session, though the splash has not finished its
  // own loading.
  EXPECT_EQ(run.session().app_newconfig["guard"], false);

  // The hidden video is no longer waited for: the splash finishes once
  // signed in.
  ASSERT_TRUE(run.fake().answerQuery("catchment", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("promotions", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", json::object()}}));
  // The sign-in has to be waiting before it can be answered on the next line, so the chain gets
  // 101 ms to send it.
  run.step(101);
  ASSERT_TRUE(run.fake().answer("signIn", kClient));
  run.h.settle();
  EXPECT_EQ(run.scene(), "showevents");
}

TEST_F(SplashTest, AStepWhoseAlertASuspendTookAwayRunsAgainOnResume) {
  run.app->start();
  run.step(100);
  ASSERT_TRUE(run.fake().answerQuery("questions", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().fail("queryObjects:catchment", "offline"));
  run.step();
  ASSERT_EQ(run.h.ui().openAlerts().size(), 1u);

  // Suspending closes the alert without either button being pressed, so neither RETRY nor CANCEL
  // decides about the failed step.
  run.h.device().deliver(port::LifecycleEvent::Suspend);
  run.step();
  EXPECT_EQ(run.h.ui().openAlerts().size(), 0u);
  EXPECT_EQ(run.fake().count("queryObjects:catchment"), 1);

  run.h.device().deliver(port::LifecycleEvent::Resume);
  run.step();
  // Answers the refresh that the resume started. The splash's chain stopped at catchment and comes
  // to its own `orvikconfig` request only further down.
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array()));
  run.step();
  EXPECT_EQ(run.fake().count("queryObjects:catchment"), 1) << "not before the refresh is done";
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", json::object()}}));
  run.step();
  // With the refresh complete, the failed step is sent again by itself. The questions, already
  // answered, are not asked for a second time.
  EXPECT_EQ(run.fake().count("queryObjects:catchment"), 2);
  EXPECT_EQ(run.fake().count("queryObjects:questions"), 1);

  ASSERT_TRUE(run.fake().answerQuery("catchment", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("promotions", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array()));
  run.step();
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", json::object()}}));
  run.h.settle();
  EXPECT_EQ(run.scene(), "menu");
}

}  // namespace

// A signed-in user whose session the backend no longer knows (code 209) is
// signed out wherever that is met and told to sign in again; no RETRY is
// offered for a call that can never succeed.

#include <gtest/gtest.h>

#include "qxlibs/storage.hpp"
#include "tests/core/real_parts.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using nlohmann::json;

// Every test begins signed in, with autologin true in the saved login and in the session alike, so
// the false expected afterwards can only come from the expiry.
struct SessionExpiry : ::testing::Test {
  SessionExpiry() {
    app_testing::useRealParts(run);
    run.startToMenu();
    run.saveLogin({{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}});
    run.session().login_info = {{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", true}};
    app_testing::signInAs(run, kClient);
    // A token that isn't empty, so that the empty one expected after the sign-out shows a change.
    run.fake().setSessionToken("r:ann");
  }

  // Where every expiry must leave the user.
  void expectSignedOutWithTheMessage() {
    run.h.settle();
    EXPECT_EQ(run.scene(), "menu");
    EXPECT_FALSE(run.app->signedIn());
    EXPECT_EQ(run.fake().sessionToken(), "");
    EXPECT_FALSE(run.app->qx().isWaiting());
    const auto* alert = run.h.ui().topAlert();
    // A fatal check leaves only this helper, before the null alert would be read; the calling test
    // still runs its remaining lines.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->spec.title, "Session Expired");
    EXPECT_EQ(alert->spec.message, "Your session has expired. Please sign in again.");
    EXPECT_EQ(alert->spec.buttons, (std::vector<std::string>{"OK"}));
    // Looks through the whole list of alerts, since a retry offer could lie beneath the top one.
    for (const auto& shown : run.h.ui().alerts()) EXPECT_NE(shown.spec.title, "Connection Error");
    const json saved = qx::loadTable(run.h.device().directories(), "settings.dat");
    // The fallbacks are the wrong answers on purpose: a missing username reads as "" and a missing
    // autologin as true, so an absent key fails the check too.
    EXPECT_EQ(saved.value("username", ""), "ann@example.test") << "the user name stays";
    EXPECT_EQ(saved.value("autologin", true), false) << "no automatic sign-in with a dead session";
  }

  AppRun run;
};

TEST_F(SessionExpiry, AListsFetchSignsTheUserOut) {
  // As a list screen fetches: its handler would offer RETRY on a failure.
  bool handled = false;
  run.app->backend().callFunctionTaking("getEvents", json::object(), [&](backend::Result&) { handled = true; });
  ASSERT_TRUE(run.fake().fail("callFunction:getEvents", "Invalid session token", 209));
  expectSignedOutWithTheMessage();
  EXPECT_FALSE(handled) << "the screen is not asked to retry";
}

TEST_F(SessionExpiry, AFormsSaveSignsTheUserOut) {
  bool handled = false;
  run.app->backend().saveUser("c1", {{"mobile", "555"}}, [&](const backend::Result&) { handled = true; });
  ASSERT_TRUE(run.fake().fail("saveUser", "Invalid session token", 209));
  expectSignedOutWithTheMessage();
  EXPECT_FALSE(handled);
}

TEST_F(SessionExpiry, TheResumeChainSignsTheUserOutAtItsUserFetch) {
  // Resuming starts a chain of calls, each made only after the one before is answered; the steps
  // in between let the next call go out before the test answers it.
  run.h.device().deliver(port::LifecycleEvent::Resume);
  run.step();
  ASSERT_TRUE(run.fake().answerQuery("orvikconfig", json::array({json::object()})));
  run.step();
  ASSERT_TRUE(run.fake().answer("fetchConfig", {{"params", json::object()}}));
  run.step();
  ASSERT_TRUE(run.fake().fail("fetchCurrentUser", "Invalid session token", 209));
  expectSignedOutWithTheMessage();
  // Counted after the helper has let the app settle, so a repeated fetch would have shown up as 2.
  EXPECT_EQ(run.fake().count("fetchCurrentUser"), 1) << "no retry";
}

TEST_F(SessionExpiry, OtherFailuresStillReachTheScreen) {
  // Empty until the handler runs, so a handler that is never called fails the comparison with 141
  // as well.
  std::optional<int> code;
  run.app->backend().callFunction("getEvents", json::object(), [&](const backend::Result& r) { code = r.code; });
  ASSERT_TRUE(run.fake().fail("callFunction:getEvents", "Server error", 141));
  run.step();
  EXPECT_EQ(code, 141);
  EXPECT_TRUE(run.app->signedIn());
}

}  // namespace

/*
 * Signs in against the scripted backend and checks what the app makes of the answer. gLoginUser
 * sends the request and gOnLoginUser turns its result into an outcome; on success the session's
 * user and the drawer are set up and push registration is asked for, on failure the session stays
 * as it was. The last test calls setupUser directly in an app built without the later parts.
 */
#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using nlohmann::json;

struct SignIn : ::testing::Test {
  SignIn() { run.startToMenu(); }

  // Signs in through gLoginUser and hands the result to gOnLoginUser.
  core::LoginOutcome signIn(const std::function<void()>& answer) {
    // Stays empty until the handler has run, so a lost callback fails the check below instead of
    // passing as a failed sign-in.
    std::optional<core::LoginOutcome> outcome;
    run.app->gLoginUser("ann@example.test", "pw 1", [&](const backend::Result& result) {
      outcome = run.app->gOnLoginUser(result);
    });
    // Looked at before the answer is given, while the request is still the latest signIn call.
    const auto* call = run.fake().last("signIn");
    EXPECT_TRUE(call != nullptr && call->params == (json{{"username", "ann@example.test"}, {"password", "pw 1"}}));
    answer();
    run.step();
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(core::LoginOutcome{});
  }

  AppRun run;
};

TEST_F(SignIn, SuccessSetsUpTheUserAndAsksForPushRegistration) {
  const core::LoginOutcome outcome = signIn([&] { run.fake().answer("signIn", kClient); });
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.error.is_null());
  EXPECT_EQ(run.session().myData, kClient);
  EXPECT_EQ(run.sideMenu->built, (std::vector<std::string>{"Client"}));
  EXPECT_EQ(run.sideMenu->name, "Ann Lee") << "the drawer's name: first name, a blank, last name";
  EXPECT_EQ(run.h.device().push().registrationRequests(), 1);
}

// A user is put in beforehand, so the test can tell an untouched session from one that was
// emptied.
TEST_F(SignIn, FailureReturnsTheErrorAndChangesNothing) {
  run.session().myData = {{"objectId", "before"}};
  const core::LoginOutcome outcome =
      signIn([&] { run.fake().fail("signIn", "Invalid username/password.", 101); });
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "Invalid username/password.");
  EXPECT_EQ(run.session().myData, (json{{"objectId", "before"}}));
  EXPECT_TRUE(run.sideMenu->built.empty());
  EXPECT_EQ(run.h.device().push().registrationRequests(), 0);
}

// Builds its own app instead of using the fixture, as the options have to be given at
// construction. The user must still reach the session when there is no drawer to fill.
TEST(SetupUser, WithoutADrawerOnlyTheUserChanges) {
  app_testing::AppOptionsForTest options;
  options.withParts = false;
  AppRun run({}, options);
  run.startToMenu();
  run.app->setupUser(backend::Result::success({{"UserType", 7}, {"firstName", "Al"}}));
  EXPECT_EQ(run.session().myData, (json{{"UserType", 7}, {"firstName", "Al"}}));
  run.app->gRegisterInstall();  // no handler yet: nothing to link
}

}  // namespace

// The welcome menu, the sign-in and the password reset: where each button
// leads, the sign-in's saved login and home screen, its failure, and the
// reset's two answers.

#include <gtest/gtest.h>

#include "tests/screens/entry/entry_run.hpp"

namespace {

using app_testing::kClient;
using entry_testing::EntryRun;
using nlohmann::json;

// Each row runs in a fresh app, since a button leaves its screen and the next row needs another
// start.
TEST(EntryNavigation, ButtonsLeadWhereTheySay) {
  struct Row {
    const char* from;
    const char* button;
    const char* to;
  };
  const Row rows[] = {
      {"signin", "cancel", "menu"},         {"signin", "forgot", "forgot"},      {"forgot", "cancel", "menu"},
      {"registerclient", "cancel", "menu"}, {"registerguard", "cancel", "menu"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from) + " " + row.button);
    EntryRun entry;
    entry.openFromMenu(row.from);
    ASSERT_TRUE(entry.run.h.tapId(row.button));
    // 200 ms falls inside the fade, so the old scene must still be current; settling then finishes
    // the change. A fade shortened below this would break the check.
    entry.run.step(200);
    EXPECT_EQ(entry.run.scene(), row.from) << "the fields and the screen fade out first";
    entry.run.h.settle();
    EXPECT_EQ(entry.run.scene(), row.to);
    EXPECT_EQ(entry.run.app->qx().curtainAlpha(), 0) << "the next screen fades in";
  }
}

TEST(EntryNavigation, MenuStopsTheCountdownWhenShown) {
  EntryRun entry;
  entry.run.app->start();
  // A repeating timer of 60,000 ms doesn't run out by itself, so if it is inactive at the menu,
  // something has stopped it.
  entry.run.session().eTimer = entry.run.app->runtime().timers().every(60'000, [] {});
  // The way to the menu is walked by hand here, through the startup lists and the video, because
  // the timer has to be in place before the menu is shown.
  entry.run.answerStartupLists();
  entry.run.h.driver().finishVideo();
  entry.run.h.settle();
  ASSERT_EQ(entry.run.scene(), "menu");
  EXPECT_FALSE(entry.run.app->runtime().timers().isActive(entry.run.session().eTimer));
}

// Runs both screens with and without a saved login, four cases in all, each in its own app.
TEST(SavedUserName, FillsTheEmailFieldOfSigninAndForgot) {
  for (const char* screen : {"signin", "forgot"}) {
    for (const bool saved : {true, false}) {
      SCOPED_TRACE(std::string(screen) + (saved ? ", saved login" : ", no settings file"));
      EntryRun entry;
      entry.run.startToMenu();
      // Saved after the menu is up but before the screen opens, so the field shows that the login
      // is read on the way in and not just at the start of the app.
      if (saved) entry.run.saveLogin({{"username", "ann@example.test"}, {"password", "pw 1"}, {"autologin", false}});
      ASSERT_TRUE(entry.run.h.tapId("signin"));
      entry.run.h.settle();
      // The comparison goes through std::string because two char pointers would be compared by
      // address and not by text.
      if (screen == std::string("forgot")) entry.press("forgot");
      ASSERT_EQ(entry.run.scene(), screen);
      EXPECT_EQ(entry.text("Email Address"), saved ? "ann@example.test" : "");
      if (saved) {
        EXPECT_EQ(entry.run.session().login_info["username"], "ann@example.test");
        EXPECT_EQ(entry.run.session().login_info["password"], "pw 1");
      } else {
        // Without a settings file the session's login stays null, so code that reads it must not
        // expect an object with empty fields.
        EXPECT_TRUE(entry.run.session().login_info.is_null());
      }
      EXPECT_TRUE(entry.run.session().refresheventdata);
      if (screen == std::string("signin")) {
        // The password is known to the session in the saved case, yet the field stays empty: only
        // the user name is filled in.
        EXPECT_EQ(entry.text("Password"), "");
      }
    }
  }
}

// The answered user decides the home screen: a client goes to the events, an approved guard to the
// jobs, a guard with answers to the approval screen and one without to the onboarding. The
// pictures made beforehand show a side effect: all 5 survive a client's sign-in and none a
// guard's.
TEST(SigninSuccess, SavesTheLoginAndGoesHomeOfTheUsersKind) {
  struct Row {
    const char* what;
    json user;
    const char* home;
    int picturesLeft;
  };
  const Row rows[] = {
      {"client", kClient, "showevents", 5},
      {"approved guard", app_testing::kGuardApproved, "showjobs", 0},
      {"guard waiting for approval", app_testing::kGuardWaiting, "approval", 0},
      {"guard without answers",
       {{"UserType", "Guard"}, {"Approved", false}, {"answeredQuestions", false}},
       "thankyou",
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EntryRun fresh;
    fresh.makeGuardPictures();
    fresh.openFromMenu("signin");
    fresh.fill("Email Address", "Ann@Example.TEST");
    fresh.fill("Password", "Pw 1 Secret");
    ASSERT_TRUE(fresh.run.h.tapId("done"));
    // A single step keeps the request pending, so the wait text and the hidden fields can be
    // checked before the answer.
    fresh.run.step();
    EXPECT_EQ(fresh.waitText(), "Logging In...");
    EXPECT_FALSE(fresh.fieldShown("Email Address"));
    EXPECT_FALSE(fresh.fieldShown("Password"));
    ASSERT_NE(fresh.run.fake().last("signIn"), nullptr);
    // The address is lower-cased and the password keeps its capitals and spaces. The lower-cased
    // form is also the key in the credential store below.
    EXPECT_EQ(fresh.run.fake().last("signIn")->params,
              (json{{"username", "ann@example.test"}, {"password", "Pw 1 Secret"}}));

    ASSERT_TRUE(fresh.run.fake().answer("signIn", row.user));
    fresh.run.h.settle();
    EXPECT_EQ(fresh.run.scene(), row.home);
    EXPECT_EQ(fresh.run.session().myData, row.user);
    EXPECT_EQ(fresh.run.notifications->installsLinked, 1);
    EXPECT_EQ(fresh.settingsFile(), (json{{"username", "ann@example.test"}, {"autologin", true}}))
        << "the password never goes into the file";
    EXPECT_EQ(fresh.storedPassword("ann@example.test"), "Pw 1 Secret");
    // The session keeps the password in memory beside the two values that go to the file, so the
    // two objects differ in just that entry.
    EXPECT_EQ(fresh.run.session().login_info,
              (json{{"username", "ann@example.test"}, {"password", "Pw 1 Secret"}, {"autologin", true}}));
    EXPECT_EQ(fresh.guardPicturesLeft(), row.picturesLeft);
    EXPECT_TRUE(fresh.run.app->qx().isWaiting()) << "the next screen hides the overlay";
  }
}

// Losing the store must cost the user no more than the saved password: the sign-in goes on and the
// user name is still remembered.
TEST(SigninWithALockedCredentialStore, SignsInWithoutSavingThePasswordAndSaysSo) {
  // A desktop without a secret service, or with its keyring locked: the
  // store refuses the password. In both modes.
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production ? "production" : "development");
    app_testing::AppOptionsForTest options;
    options.settings = app_testing::testSettings(production);
    EntryRun fresh(options);
    // Set before the sign-in, because that is when the password is offered to the store.
    fresh.run.h.device().credentials().setRefusing(true);
    fresh.openFromMenu("signin");
    fresh.fill("Email Address", "ann@example.test");
    fresh.fill("Password", "Pw 1 Secret");
    ASSERT_TRUE(fresh.run.h.tapId("done"));
    fresh.run.step();
    ASSERT_TRUE(fresh.run.fake().answer("signIn", kClient));
    fresh.run.h.settle();
    EXPECT_EQ(fresh.run.scene(), "showevents") << "signed in all the same";
    EXPECT_FALSE(fresh.storedPassword("ann@example.test").has_value());
    EXPECT_EQ(fresh.settingsFile(), (json{{"username", "ann@example.test"}, {"autologin", true}}))
        << "the user name is kept; the password nowhere";
    bool noted = false;
    // One pass does two jobs: it looks for the note in any of the printed lines and checks that
    // none of them contains the password. The note may come at any place, so the result is
    // gathered and tested after the loop.
    for (const std::string& line : fresh.run.h.device().printer().printed()) {
      noted = noted || line.find("credential store missing or locked") != std::string::npos;
      EXPECT_EQ(line.find("Pw 1 Secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(noted) << "a note in the diagnostics";
  }
}

// Each test starts on the sign-in screen with both fields filled and nothing sent. The address has
// capitals so that a change to the typed text would be noticed.
struct SigninTest : ::testing::Test {
  void SetUp() override {
    entry.makeGuardPictures();
    entry.openFromMenu("signin");
    entry.fill("Email Address", "Ann@Example.TEST");
    entry.fill("Password", "Pw 1 Secret");
  }
  // Steps once and doesn't settle, so the request is left pending for the test to answer or fail.
  void pressDone() {
    ASSERT_TRUE(entry.run.h.tapId("done"));
    entry.run.step();
  }
  EntryRun entry;
};

TEST_F(SigninTest, FailureShowsTheBackendsTextAndGivesTheFieldsBack) {
  EXPECT_EQ(entry.run.h.driver().findText("Invalid login credentials"), nullptr) << "hidden at first";
  // The message object exists from the start and is merely hidden, which is why the search needs
  // includeHidden to find it.
  EXPECT_NE(entry.run.h.driver().findText("Invalid login credentials", {.includeHidden = true}), nullptr);
  EXPECT_EQ(entry.run.h.driver().findImage("error@2x"), nullptr);

  // The first attempt fails with code 101 and the second without a code. Both must show their text
  // on the screen itself, unlike after a registration, where a failure without a code brings an
  // alert with RETRY.
  for (const int attempt : {1, 2}) {
    SCOPED_TRACE(attempt);
    pressDone();
    const std::string message = attempt == 1 ? "Invalid username/password." : "offline";
    ASSERT_TRUE(attempt == 1 ? entry.run.fake().fail("signIn", message, 101)
                             : entry.run.fake().fail("signIn", message));
    entry.run.h.settle();
    EXPECT_EQ(entry.run.scene(), "signin");
    EXPECT_TRUE(entry.run.h.shows(message));
    EXPECT_NE(entry.run.h.driver().findImage("error@2x"), nullptr);
    EXPECT_FALSE(entry.run.app->qx().isWaiting());
    EXPECT_TRUE(entry.fieldShown("Email Address"));
    EXPECT_TRUE(entry.fieldShown("Password"));
    EXPECT_EQ(entry.text("Email Address"), "Ann@Example.TEST") << "what was typed stays";
  }
  EXPECT_FALSE(std::filesystem::exists(entry.documents() / "settings.dat")) << "nothing is saved";
  EXPECT_TRUE(entry.run.h.ui().alerts().empty());
  // Pictures may be cleared after a guard has signed in, but a failed attempt must leave all 5 in
  // place.
  EXPECT_EQ(entry.guardPicturesLeft(), 5);

  // Corrected and sent again, it goes through.
  pressDone();
  ASSERT_TRUE(entry.run.fake().answer("signIn", kClient));
  entry.run.h.settle();
  EXPECT_EQ(entry.run.scene(), "showevents");
}

TEST_F(SigninTest, TheReturnKeyGoesToThePasswordThenSignsIn) {
  // The fields are fetched once and used through the whole exchange, so the password field must
  // stay the same object when the focus moves to it.
  sim::SimTextField* email = entry.field("Email Address");
  sim::SimTextField* password = entry.field("Password");
  ASSERT_NE(email, nullptr);
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(email->returnKey(), "next");
  EXPECT_EQ(password->returnKey(), "go");
  ASSERT_TRUE(entry.run.h.driver().submit(*email));
  entry.run.step();
  EXPECT_TRUE(password->hasFocus());
  // The first return key just moves the focus; a request at this point would carry a half-finished
  // login.
  EXPECT_EQ(entry.run.fake().count("signIn"), 0);
  ASSERT_TRUE(entry.run.h.driver().submit(*password));
  entry.run.step();
  EXPECT_EQ(entry.run.fake().count("signIn"), 1);
  EXPECT_EQ(entry.waitText(), "Logging In...");
  ASSERT_TRUE(entry.run.fake().answer("signIn", kClient));
  entry.run.h.settle();
  EXPECT_EQ(entry.run.scene(), "showevents");
}

TEST_F(SigninTest, WaitOverlaySwallowsEveryTouchWhileSigningIn) {
  // Fetched before the sign-in starts and held, so each tap is aimed at the real button without a
  // new lookup while the overlay is up.
  const engine::DisplayPtr buttons[] = {entry.run.h.findId("cancel"), entry.run.h.findId("done"),
                                        entry.run.h.findId("forgot")};
  pressDone();
  for (const auto& button : buttons) {
    ASSERT_TRUE(button);
    entry.run.h.driver().tap(*button);
    // Half a second after each tap is time enough for a wrongly accepted button to send a second
    // request or start a fade, which the three checks below would catch.
    entry.run.step(500);
  }
  EXPECT_EQ(entry.run.scene(), "signin");
  EXPECT_EQ(entry.run.fake().count("signIn"), 1);
  EXPECT_EQ(entry.run.app->qx().curtainAlpha(), 0) << "no fade started";

  // The failure takes the overlay away, and the same CANCEL that did nothing before must now work.
  ASSERT_TRUE(entry.run.fake().fail("signIn", "Invalid username/password.", 101));
  entry.run.step();
  ASSERT_TRUE(entry.run.h.tapId("cancel"));
  entry.run.h.settle();
  EXPECT_EQ(entry.run.scene(), "menu") << "touches reach the screen again";
}

// Success and failure share the title and the single button; they differ in the message and in
// where OK leads. A failure keeps the user on the screen with the address still there to be
// corrected.
TEST(Forgot, ResetAnswersWithItsTwoAlerts) {
  for (const bool sent : {true, false}) {
    SCOPED_TRACE(sent ? "sent" : "failed");
    EntryRun entry;
    entry.openFromMenu("forgot");
    entry.fill("Email Address", "Ann@Example.TEST");
    entry.press("done");
    // Unlike the sign-in, the reset doesn't put up the wait overlay while its request is pending.
    EXPECT_FALSE(entry.run.app->qx().isWaiting());
    ASSERT_NE(entry.run.fake().last("requestPasswordReset"), nullptr);
    EXPECT_EQ(entry.run.fake().last("requestPasswordReset")->params["email"], "ann@example.test");
    ASSERT_TRUE(sent ? entry.run.fake().answer("requestPasswordReset", json::object())
                     : entry.run.fake().fail("requestPasswordReset", "no such user", 205));
    entry.run.step();
    const auto* alert = entry.run.h.ui().topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->spec.title, "Reset Password");
    EXPECT_EQ(alert->spec.message, sent ? "An Email has been sent to you with instructions to reset your password." : "An Error occurred, please check the email address and retry.");
    EXPECT_EQ(alert->spec.buttons, (std::vector<std::string>{"OK"}));
    // The alert has to be closed before the scene is checked, since OK is what completes the
    // exchange.
    ASSERT_TRUE(entry.run.h.ui().pressAlertButton("OK"));
    entry.run.h.settle();
    EXPECT_EQ(entry.run.scene(), sent ? "menu" : "forgot");
    if (!sent) {
      EXPECT_EQ(entry.text("Email Address"), "Ann@Example.TEST");
    }
  }
}

TEST(SigninWithoutAHomeScreen, LeavesTheUserOnAUsableSignIn) {
  app_testing::AppOptionsForTest options;
  // Takes away the very screen that a client is sent to, so the sign-in succeeds but has nowhere
  // to go.
  options.missingScreens = {"showevents"};
  EntryRun entry(options);
  entry.openFromMenu("signin");
  entry.fill("Email Address", "ann@example.test");
  entry.fill("Password", "Pw 1 Secret");
  entry.press("done");
  ASSERT_TRUE(entry.run.fake().answer("signIn", kClient));
  entry.run.h.settle();

  // The list must hold the name exactly once: the missing screen is asked for and not tried again.
  EXPECT_EQ(entry.run.unknownScenes, (std::vector<std::string>{"showevents"}));
  EXPECT_EQ(entry.run.scene(), "signin") << "the user stays where it was";
  EXPECT_EQ(entry.run.app->qx().curtainAlpha(), 0) << "the curtain lifts";
  // The next screen would normally hide the overlay. As none comes, the sign-in screen has to be
  // freed here, or it would go on swallowing touches.
  EXPECT_FALSE(entry.run.app->qx().isWaiting()) << "the wait overlay goes";
  EXPECT_TRUE(entry.fieldShown("Email Address"));
  EXPECT_TRUE(entry.fieldShown("Password"));
  EXPECT_TRUE(entry.run.h.ui().alerts().empty());

  // And it goes on from there.
  entry.press("cancel");
  EXPECT_EQ(entry.run.scene(), "menu");
}

}  // namespace

// The two status screens of a guard that is not yet approved: the buttons
// the flags offer, where they lead, sign-out and the arrival.

#include <gtest/gtest.h>

#include "tests/screens/onboarding/onboarding_run.hpp"

namespace {

using nlohmann::json;
using onboarding_testing::kNewGuard;
using onboarding_testing::OnboardingRun;

TEST(StatusScreens, ThankyouOffersTheButtonsOfTheFlags) {
  struct Row {
    const char* what;
    json flags;  // over the new guard's record; null removes the field
    bool signOut;
    bool done;
    bool documents;
  };
  // A flag counts only as the boolean true. The done button needs both flags, documents needs the
  // answers without the pictures, and signout is the opposite of done. So the string "true" and
  // the number 1 leave SIGN OUT alone.
  const Row rows[] = {
      {"new guard", {}, true, false, false},
      {"questions answered", {{"answeredQuestions", true}}, true, false, true},
      {"both done", {{"answeredQuestions", true}, {"uploadedPics", true}}, false, true, true},
      {"pictures only", {{"uploadedPics", true}}, true, false, false},
      {"no flags at all", {{"answeredQuestions", nullptr}, {"uploadedPics", nullptr}}, true, false, false},
      {"flags of another type", {{"answeredQuestions", "true"}, {"uploadedPics", 1}}, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OnboardingRun on;
    json user = kNewGuard;
    for (const auto& [field, value] : row.flags.items()) {
      // Storing the null would leave the field present in the record, which is a different case
      // from a record that lacks it.
      if (value.is_null()) {
        user.erase(field);
      } else {
        user[field] = value;
      }
    }
    on.signIn(user);
    // Opened by name because sign-in need not end here: with both flags true it lands on approval,
    // as the next test asserts.
    on.open("thankyou");
    EXPECT_TRUE(on.run.h.shows("W"));
    EXPECT_TRUE(on.run.h.shows("COMPLETE YOUR PROFILE PROCESS NOW!"));
    EXPECT_TRUE(on.run.h.shows(
        "Once all documents and credentials have been uploaded and approved you will be notified of your acceptance."));
    EXPECT_EQ(on.shownId("signout"), row.signOut);
    EXPECT_EQ(on.shownId("done"), row.done);
    EXPECT_EQ(on.shownId("documents"), row.documents);
    EXPECT_EQ(on.run.h.shows("UPLOAD YOUR DOCUMENTS NOW!"), row.documents);
  }
}

TEST(StatusScreens, EachArrivalChoosesAfreshFromTheCurrentFlags) {
  OnboardingRun on;
  json user = kNewGuard;
  user["answeredQuestions"] = true;
  user["uploadedPics"] = true;
  on.signIn(user);
  ASSERT_EQ(on.run.scene(), "approval");
  EXPECT_TRUE(on.run.h.shows(
      "Thank you for completing your profile and uploading your documents.\n\nOnce all documents and credentials "
      "have been verified and approved you will be notified of your acceptance."));

  on.press("edit");
  ASSERT_EQ(on.run.scene(), "thankyou");
  EXPECT_TRUE(on.shownId("done"));
  EXPECT_FALSE(on.shownId("signout"));
  on.press("done");
  ASSERT_EQ(on.run.scene(), "approval");

  // Say an edit of the answers is under way: the next visit offers SIGN OUT.
  on.user()["uploadedPics"] = false;
  // No new sign-in happens in between, so this second visit must read the record again. A choice
  // kept from the first visit would still offer done, while answers true and pictures false call
  // for signout.
  on.press("edit");
  EXPECT_FALSE(on.shownId("done"));
  EXPECT_TRUE(on.shownId("signout"));
}

TEST(StatusScreens, TheButtonsLeadOn) {
  struct Row {
    const char* button;
    const char* to;
  };
  for (const Row row : {Row{"profile", "location"}, Row{"documents", "documents"}}) {
    SCOPED_TRACE(row.button);
    OnboardingRun on;
    json user = kNewGuard;
    // Answers without pictures is the state that both lands on thankyou and offers the documents
    // button, so either button can be pressed.
    user["answeredQuestions"] = true;
    on.signIn(user);
    ASSERT_EQ(on.run.scene(), "thankyou");
    on.press(row.button);
    EXPECT_EQ(on.run.scene(), row.to);
  }
}

TEST(StatusScreens, SignOutReturnsToTheMenuWithoutAutomaticSignIn) {
  for (const char* screen : {"thankyou", "approval"}) {
    SCOPED_TRACE(screen);
    OnboardingRun on;
    // Automatic sign-in starts switched on, so the false found afterwards is a change that
    // sign-out made.
    on.run.session().login_info = {{"username", "bo@example.test"}, {"password", "pw 1"}, {"autologin", true}};
    on.signIn(kNewGuard);
    on.open(screen);
    on.run.session().list_offset = 0;
    // Counted after sign-in and arrival, so the comparison below sees the calls of sign-out alone.
    const int backendCalls = static_cast<int>(on.run.fake().calls().size());
    on.press("signout");
    EXPECT_EQ(on.run.scene(), "menu");
    EXPECT_EQ(on.run.session().login_info["autologin"], false);
    EXPECT_EQ(on.run.sideMenu->removed, 1);
    // The one call: the session ends on the backend too.
    EXPECT_EQ(static_cast<int>(on.run.fake().calls().size()), backendCalls + 1) << on.run.fake().pendingNames();
    EXPECT_EQ(on.run.fake().calls().back().name(), "logOut");

    // The next sign-in builds the screen afresh from the new record.
    json done = kNewGuard;
    done["answeredQuestions"] = true;
    // On either pass thankyou was already reached with kNewGuard, whose flags give no documents
    // button. Finding that button now shows that nothing of the old screen was kept.
    on.signIn(done);
    ASSERT_EQ(on.run.scene(), "thankyou");
    EXPECT_TRUE(on.shownId("documents"));
  }
}

TEST(StatusScreens, ArrivalHidesTheWaitOverlayAndFollowsTheDrawer) {
  OnboardingRun on;
  on.signIn(kNewGuard);
  ASSERT_EQ(on.run.scene(), "thankyou");

  // Chosen from the open drawer: the screen stands at the drawer's offset
  // and slides back over it.
  on.run.app->qx().waitOn("Sending Data ...");
  // 280 is the offset of the open drawer and 0 that of the closed one.
  on.run.session().list_offset = 280;
  ASSERT_TRUE(on.run.app->gotoScene("approval"));
  // A short step catches the slide under way: the content is still right of 0 here and reaches 0
  // once settled.
  on.run.step(50);
  ASSERT_EQ(on.run.scene(), "approval");
  EXPECT_EQ(on.waitText(), "");
  EXPECT_GT(on.content()->x(), 0);
  on.run.h.settle();
  EXPECT_EQ(on.content()->x(), 0);
  EXPECT_EQ(on.run.session().list_offset, 0);
}

}  // namespace

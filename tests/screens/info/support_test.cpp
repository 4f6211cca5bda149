// The support message: the screen as chosen from the side menu, sending a
// typed message, refusing an empty one, and a failure that keeps the message.

#include <gtest/gtest.h>

#include "tests/screens/info/ratings_run.hpp"

namespace {

using nlohmann::json;
using ratings_testing::RatingsRun;

// Sends messages from the support screen and checks what reaches the fake backend and what the
// user sees. SetUp signs in and opens the screen before each test, so a test starts on it with the
// drawer closed. Submitting a message leaves a supportemail call pending under the wait overlay
// until the test answers or fails it; the alert, the overlay and the text box are read after that.
// The box keeps its text on failure and loses it on success.
struct SupportTest : ::testing::Test {
  void SetUp() override {
    app.signIn();
    app.chooseFromMenu("support");
  }
  // Looks the box up afresh on each call. The result is null both for no box and for more than
  // one, so a stray second box does not go unnoticed.
  sim::SimTextBox* box() {
    const auto boxes = app.run.h.ui().controlsOf<sim::SimTextBox>();
    return boxes.size() == 1 ? boxes.front() : nullptr;
  }
  // Needs exactly one box on the screen, as it dereferences box() at once. A failed ASSERT in here
  // ends only this helper; the test that called it goes on.
  void type(const std::string& text) {
    ASSERT_TRUE(app.run.h.driver().focus(*box()));
    ASSERT_TRUE(app.run.h.driver().type(*box(), text));
    app.run.step();
  }
  RatingsRun app;
};

TEST_F(SupportTest, OpensOverTheClosingDrawerWithItsPromptAndAnEmptyBox) {
  EXPECT_EQ(app.run.session().list_offset, 0) << "the screen closed the drawer";
  EXPECT_TRUE(app.run.h.shows("Please Type your Message to support below."));
  EXPECT_TRUE(app.showsImage("support_textfield.png"));
  ASSERT_NE(box(), nullptr);
  EXPECT_TRUE(box()->isShown());
  EXPECT_TRUE(box()->isEditable());
  EXPECT_FALSE(box()->hasBackground()) << "the frame shows through";
  EXPECT_EQ(box()->fontSize(), 14);
  EXPECT_EQ(box()->text(), "");
}

TEST_F(SupportTest, ATypedMessageGoesAsTypedAndTheBoxEmptiesOnSuccess) {
  type("The guard at my event\nwas great.");
  ASSERT_TRUE(box()->hasFocus());
  app.tapId("submit");
  EXPECT_FALSE(box()->hasFocus()) << "the keyboard goes first";
  EXPECT_EQ(app.waitText(), "Sending Message");
  EXPECT_FALSE(box()->isShown()) << "native controls would float above the overlay";
  const auto* call = app.run.fake().last("callFunction:supportemail");
  ASSERT_NE(call, nullptr);
  // The line break arrives unchanged, while the address and the name come from the signed-in user
  // kMe, with first and last name joined by a space.
  EXPECT_EQ(call->params, (json{{"message", "The guard at my event\nwas great."},
                                {"email", "ann@example.test"},
                                {"customer", "Ann Lee"}}));

  ASSERT_TRUE(app.run.fake().answerFunction("supportemail", "sent"));
  app.run.step(20);  // a frame places the box
  ASSERT_TRUE(app.alertOpen("Support Message", "Message Sent."));
  EXPECT_EQ(app.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(app.waitText(), "");
  EXPECT_TRUE(box()->isShown());
  EXPECT_EQ(box()->text(), "");
}

// An empty message would reach the staff as a blank mail: the screen asks
// for one instead, and the box stays as it was.
TEST_F(SupportTest, AnEmptyOrBlankMessageIsNotSent) {
  for (const char* typed : {"", "  \n\t "}) {
    SCOPED_TRACE(testing::PrintToString(typed));
    box()->setText(typed);
    app.tapId("submit");
    EXPECT_EQ(app.run.fake().count("callFunction:supportemail"), 0);
    ASSERT_TRUE(app.alertOpen("Support Message", "Please type your message first."));
    EXPECT_EQ(app.waitText(), "");
    EXPECT_TRUE(box()->isShown());
    ASSERT_TRUE(app.run.h.driver().pressAlertButton("OK"));
    app.run.step();
  }
}

TEST_F(SupportTest, AFailureKeepsTheMessageAndSendsNothingByItself) {
  type("Please call me back");
  app.tapId("submit");
  ASSERT_TRUE(app.run.fake().fail("callFunction:supportemail", "offline"));
  app.run.step(20);
  ASSERT_TRUE(app.alertOpen("Connection Error", "Network error, please check you Internet connection and Retry"));
  EXPECT_EQ(app.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(app.waitText(), "");
  EXPECT_TRUE(box()->isShown());
  EXPECT_EQ(box()->text(), "Please call me back");

  ASSERT_TRUE(app.run.h.driver().pressAlertButton("OK"));
  // Five idle seconds give an automatic resend time to show up; the count stays at one until the
  // second tap on submit.
  app.run.step(5000);
  EXPECT_EQ(app.run.fake().count("callFunction:supportemail"), 1);
  app.tapId("submit");
  EXPECT_EQ(app.run.fake().count("callFunction:supportemail"), 2);
  EXPECT_EQ(app.run.fake().last("callFunction:supportemail")->params["message"], "Please call me back");
}

TEST_F(SupportTest, TheMenuButtonDropsTheKeyboardBeforeOpeningTheDrawer) {
  type("half a message");
  app.tapId("menu", 600);
  EXPECT_FALSE(box()->hasFocus());
  EXPECT_EQ(app.run.session().list_offset, core::kDrawerOffset);
  EXPECT_EQ(box()->text(), "half a message");
}

}  // namespace

TEST_F(SupportTest, TheServicesRefusalIsShownInItsOwnWordsAndTheMessageStays) {
  type("Please call me back");
  app.tapId("submit");
  // Unlike the plain "offline" failure, this one carries a code, and the screen then shows the
  // service's text under its own title instead of the connection error.
  ASSERT_TRUE(app.run.fake().fail("callFunction:supportemail",
                                  "Too many messages to support in a short time; please try again in an hour.", 155));
  app.run.step(20);
  ASSERT_TRUE(app.alertOpen("Support Message",
                            "Too many messages to support in a short time; please try again in an hour."));
  EXPECT_EQ(box()->text(), "Please call me back");
  EXPECT_EQ(app.waitText(), "");
}

TEST_F(SupportTest, TheBoxHoldsNoMoreThanTheServiceTakes) {
  // 10 000 UTF-16 units: 9 998 letters and one character outside the
  // basic plane (two units); one more letter does not fit.
  const std::string fits = std::string(9'998, 'a') + "\xf0\x9f\x98\x80";
  // Counted in code points, the text without the b would be 9 999 long and the b would still fit;
  // counted in UTF-8 bytes it would be 10 002 and already too long. So the expected text holds
  // just for a limit in UTF-16 units.
  type(fits + "b");
  EXPECT_EQ(box()->text(), fits);
  app.tapId("submit");
  EXPECT_EQ(app.run.fake().last("callFunction:supportemail")->params["message"], fits);
}

// The card on file: the masked card and its MMYY expiry, the empty state,
// the add-card overlay with the device's checks, the stored card kept in
// myData, a refused card keeping the details, and the order's parent.

#include <gtest/gtest.h>

#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "screens/client/card_text.hpp"
#include "screens/client/payment.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::eventList;
using nlohmann::json;

// The two text helpers for the stored card are checked on their own, without the app. The expiry
// table runs both ways: month 5 and year 2018 must give "0518", and "0518" must give 5 and 2018
// again.
TEST(CardText, MaskAndExpiryBothWays) {
  EXPECT_EQ(screens::maskedCardNumber("4242"), "***********4242");
  const struct {
    int month, year;
    const char* text;
  } expiries[] = {{5, 2018, "0518"}, {12, 2025, "1225"}, {11, 2030, "1130"}, {1, 2000, "0100"}};
  // January 2000 gives "0100": month and year are both padded to two digits, so the text is four
  // characters long even where a number has one digit.
  for (const auto& row : expiries) {
    EXPECT_EQ(screens::cardExpiry(row.month, row.year), row.text);
    const auto parsed = screens::parseCardExpiry(row.text);
    ASSERT_TRUE(parsed) << row.text;
    EXPECT_EQ(parsed->month, row.month);
    EXPECT_EQ(parsed->year, row.year);
  }
  // Two year digits count from 2000, so "99" is 2099 and not 1999.
  EXPECT_EQ(screens::parseCardExpiry("1299")->year, 2099);
  // None of these has exactly four characters: "518" lacks the leading zero, and "05/18" and
  // "12345" are one too long.
  for (const char* bad : {"", "518", "05/18", "12345"}) EXPECT_FALSE(screens::parseCardExpiry(bad)) << bad;
}

// Each test starts on the events list with its first fetch answered by an empty list, so no call
// is pending when the test moves to another screen. The tests then change the session directly and
// open the screen that reads it.
struct PaymentTest : ::testing::Test {
  void SetUp() override {
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
  }
  // The step of 1500 ms outlasts the 400 ms fade. A failed ASSERT in here returns only from this
  // helper, so the calling test goes on with its next line.
  void goPayment() {
    client.run.app->qx().FadeOut(400, "payment");
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "payment");
  }
  std::vector<sim::SimTextField*> fields() { return client.run.h.ui().controlsOf<sim::SimTextField>(); }
  // Name, number, code, expiry, postal code, as the Client types them.
  void type(const std::vector<std::string>& texts) {
    auto all = fields();
    // Needed before the subtraction below: with four fields, 4 - 5 would wrap around to a huge
    // index, as the sizes are unsigned.
    ASSERT_GE(all.size(), 5u);
    // The five card fields are taken from the end of the list, so a field that stands before them
    // does not shift the order: with six fields, typing starts at index 1.
    const std::size_t first = all.size() - 5;
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(client.run.h.driver().replaceText(*all[first + i], texts[i]));
  }
  // A reference into the live session, so what a test writes here is what the screens read.
  // Reading a key that is not there adds it with a null value.
  json& me() { return client.run.session().myData; }
  ClientRun client;
};

TEST_F(PaymentTest, NoCardShowsThePromptACardShowsMasked) {
  // The word "none" stands for having no card; registration sends the same word for a new client.
  me()["stripecard"] = "none";
  goPayment();
  EXPECT_TRUE(client.run.h.shows("No Credit Card found, please add one"));
  EXPECT_NE(client.run.h.driver().findImage("gold_T_00010"), nullptr);
  EXPECT_NE(client.run.h.driver().findId("addCard"), nullptr);
  EXPECT_EQ(client.run.h.driver().findId("updateCard"), nullptr);
  EXPECT_EQ(client.run.h.driver().findImage("gfx/credit_card_box.png"), nullptr);

  // The keys are merged over the old ones, which replaces "none" by a card id. The screen has to
  // be opened again to draw from them.
  me().update({{"stripecard", "card_9"}, {"stripename", "Ann Lee"}, {"last4", "4242"}, {"cardmonth", 5},
               {"cardyear", 2018}, {"cardzip", "90012"}});
  goPayment();
  for (const char* text : {"Ann Lee", "***********4242", "***", "0518", "90012"}) {
    EXPECT_TRUE(client.run.h.shows(text)) << text;
  }
  // The prompt must go away and the button change from adding to updating, since both states are
  // drawn by the same screen.
  EXPECT_FALSE(client.run.h.shows("No Credit Card found, please add one"));
  EXPECT_NE(client.run.h.driver().findId("updateCard"), nullptr);
}

TEST_F(PaymentTest, TheDeviceChecksThenTheProcessorsAnswerIsKept) {
  // The customer id is set because the call to the backend has to carry it along.
  me().update({{"stripecard", "none"}, {"stripecustomer", "cus_1"}});
  goPayment();
  client.tapId("addCard", 700);
  ASSERT_EQ(client.run.h.driver().overlayName(), "addcard");
  auto all = fields();
  // Exactly five, so the indexes used below (0 the name, 1 the number, 3 the expiry) are the
  // overlay's own fields.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->keyboard(), port::KeyboardType::Default);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(all[i]->keyboard(), port::KeyboardType::Numeric);
  for (const auto* field : all) {
    // Black text, empty, no placeholder; readable on the dark card only on
    // a light ground of the field's own.
    EXPECT_EQ(field->textColor(), (port::Color{0, 0, 0, 1}));
    EXPECT_TRUE(field->hasBackground());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->placeholder(), "");
  }

  // Each row has one wrong value among good ones: an expiry of three digits, a postal code of
  // four, an empty name. So a missing alert points to the one check that failed.
  const std::vector<std::vector<std::string>> refused = {{"Ann Lee", "4242424242424242", "123", "051", "90012"},
                                                         {"Ann Lee", "4242424242424242", "123", "0518", "9001"},
                                                         {"", "4242424242424242", "123", "0518", "90012"}};
  for (const auto& row : refused) {
    type(row);
    client.tapId("submit", 10);
    ASSERT_TRUE(client.alertOpen("Card Error"));
    EXPECT_EQ(client.alert()->spec.message, "Please Check Card details and try again.");
    // The alert is closed before the next row, so that the next row's alert can only come from its
    // own submit.
    ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  }
  // Counted after all three rows: a refusal on the device never reaches the backend.
  EXPECT_EQ(client.run.fake().count("callFunction:updatecreditcard"), 0);

  type({"Ann Lee", "4000000000000002", "321", "0518", "90012"});
  client.tapId("submit", 10);
  EXPECT_EQ(client.waitText(), "Adding Card...");
  const auto* call = client.run.fake().last("callFunction:updatecreditcard");
  ASSERT_NE(call, nullptr);
  // The typed "0518" goes out as the numbers 5 and 2018, while card number, code and postal code
  // stay text. The customer comes from myData.
  EXPECT_EQ(call->params, (json{{"client", "c1"}, {"customer", "cus_1"}, {"cardnum", "4000000000000002"},
                                {"cardmonth", 5}, {"cardyear", 2018}, {"cardcvc", "321"}, {"name", "Ann Lee"},
                                {"cardzip", "90012"}}));
  // The backend's refusal arrives as a plain text. The wait overlay has to come down before the
  // alert, and the add-card overlay stays for another attempt.
  ASSERT_TRUE(client.run.fake().fail("callFunction:updatecreditcard", "Your card was declined."));
  client.run.step(10);
  EXPECT_EQ(client.waitText(), "");
  ASSERT_TRUE(client.alertOpen("Card Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  EXPECT_EQ(client.run.h.driver().overlayName(), "addcard");
  EXPECT_EQ(fields()[1]->text(), "4000000000000002") << "the typed details stay";

  // Sent again without typing, which works only if the refusal left all five fields filled.
  client.tapId("submit", 10);
  // The new card's id is read from default_source and its last digits from the first entry of
  // sources.data. The answer holds neither name nor postal code, so those kept below must come
  // from what was typed.
  ASSERT_TRUE(client.run.fake().answerFunction(
      "updatecreditcard",
      {{"default_source", "card_7"}, {"sources", {{"data", {{{"last4", "0002"}, {"exp_month", 5}, {"exp_year", 2018}}}}}}}));
  client.run.step(700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  EXPECT_EQ(me()["stripecard"], "card_7");
  EXPECT_EQ(me()["last4"], "0002");
  EXPECT_EQ(me()["stripename"], "Ann Lee");
  EXPECT_EQ(me()["cardzip"], "90012");
  EXPECT_EQ(me()["stripecustomer"], "cus_1") << "left for the next fetch of the user";
  EXPECT_TRUE(client.run.h.shows("***********0002")) << "without a new fetch";
  // The whole user is searched as text, so the full number is found under whatever key it might be
  // kept. The printed log is searched line by line for the same number.
  EXPECT_FALSE(me().dump().find("4000000000000002") != std::string::npos);
  for (const std::string& line : client.run.h.device().printer().printed()) {
    EXPECT_EQ(line.find("4000000000000002"), std::string::npos) << line;
  }
}

// Covers the way in from a finished order: the order button finds no card and offers to add one.
// Cancelling must lead back to the same order screen with its comments box visible, and no event
// may be created on the way.
TEST_F(PaymentTest, FromTheOrderTheCardReturnsToTheDetailsWithTheOrderNotPlaced) {
  me()["stripecard"] = "none";
  json& setup = client.run.session().setup_Event;
  // A complete order, so that the missing card is what stops it. 6 January 2027 is a Wednesday,
  // which is weekday 4 when Sunday is 1.
  setup.update({{"guardType", 1}, {"cost", 35}, {"numagents", 1}, {"numhours", 3}, {"lang", {"English"}},
                {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}}});
  // Mode 0 is a new order; opening an existing event from the list sets 1.
  client.run.session().updateMode = 0;
  client.run.app->qx().FadeOut(400, "eventsetup");
  client.run.step(1500);
  auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
  ASSERT_NE(scroll, nullptr);
  // A distance far beyond the length of the details, in no time, brings the lower end with the
  // order button into view before the tap.
  scroll->scrollToPosition(-10000, 0);
  client.run.step(10);
  client.tapId("placeOrder", 10);
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("Add Card"));
  client.run.step(700);
  ASSERT_EQ(client.run.h.driver().overlayName(), "addcard");
  auto boxes = client.run.h.ui().controlsOf<sim::SimTextField>();
  ASSERT_FALSE(boxes.empty());
  // The comments box belongs to the screen beneath and was made before the overlay's fields, so it
  // is the first in the list.
  EXPECT_FALSE(boxes.front()->placement().visible) << "the comments box hides under the overlay";
  client.tapId("cancel", 700);
  EXPECT_EQ(client.run.scene(), "eventsetup");
  boxes = client.run.h.ui().controlsOf<sim::SimTextField>();
  // Only the comments box is left: the overlay has taken its own five fields with it. The list is
  // fetched again because the old one still holds pointers to those fields.
  ASSERT_EQ(boxes.size(), 1u);
  // A little more time passes before the check, because the box does not have to be back at the
  // moment the overlay closes.
  client.run.step(100);
  EXPECT_TRUE(boxes.front()->placement().visible) << "gotcard shows it again";
  EXPECT_EQ(client.run.fake().count("callFunction:createEvent"), 0);
}

}  // namespace

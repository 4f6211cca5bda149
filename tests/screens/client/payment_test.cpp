// The card on file: the masked card and its MMYY expiry, the empty state,
// the add-card overlay with its labels and the device's checks, the card
// sent to the processor and only its token to the backend, the
// processor's reason for a refused card, the stored card kept in myData,
// and the order's parent (which goes on with the order once a card is in).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "screens/client/card_text.hpp"
#include "screens/client/payment.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::eventList;
using nlohmann::json;

// The value of the request's header of that name, "" without one.
std::string headerOf(const port::HttpRequest& request, const std::string& name) {
  // The comparison is exact, case included, and the first match wins.
  for (const auto& [key, value] : request.headers) {
    if (key == name) return value;
  }
  return {};
}

// The expiry is the month in two digits followed by the last two of the year, so 5 and 2018 give
// "0518" and 1 and 2000 give "0100". The same rows are parsed back, which ties the two functions
// together.
TEST(CardText, MaskAndExpiryBothWays) {
  EXPECT_EQ(screens::maskedCardNumber("4242"), "***********4242");
  const struct {
    int month, year;
    const char* text;
  } expiries[] = {{5, 2018, "0518"}, {12, 2025, "1225"}, {11, 2030, "1130"}, {1, 2000, "0100"}};
  for (const auto& row : expiries) {
    EXPECT_EQ(screens::cardExpiry(row.month, row.year), row.text);
    const auto parsed = screens::parseCardExpiry(row.text);
    // The parse result has to be checked before the lines below dereference it; a failure prints
    // the row.
    ASSERT_TRUE(parsed) << row.text;
    EXPECT_EQ(parsed->month, row.month);
    EXPECT_EQ(parsed->year, row.year);
  }
  // Two digits carry no century, and the parser places them in the 2000s: 99 becomes 2099, not
  // 1999.
  EXPECT_EQ(screens::parseCardExpiry("1299")->year, 2099);
  // Anything but four digits is refused: nothing, too few, a slash between the parts, too many.
  for (const char* bad : {"", "518", "05/18", "12345"}) EXPECT_FALSE(screens::parseCardExpiry(bad)) << bad;
}

// Starts a client on an empty events list with the card processor's address and key in its
// configuration. Tests then change myData and call goPayment() to have the card view drawn from
// it.
struct PaymentTest : ::testing::Test {
  void SetUp() override {
    client.startOnEvents();
    // The update merges these two keys and leaves the rest of the configuration as it was.
    client.run.session().app_config.update(
        {{"cardTokensUrl", "https://cards.example.test/v1/tokens"}, {"cardPublishableKey", "pk_test_app"}});
    client.answerEvents(eventList(json::array()));
  }
  // Can be called again while the payment screen is up: the scene is then entered anew and drawn
  // from the current myData. The 1500 ms leave room for the 400 ms fade and what follows it.
  void goPayment() {
    client.run.app->qx().FadeOut(400, "payment");
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "payment");
  }
  std::vector<sim::SimTextField*> fields() { return client.run.h.ui().controlsOf<sim::SimTextField>(); }
  // Name, number, code, expiry, postal code, as the Client types them.
  void type(const std::vector<std::string>& texts) {
    auto all = fields();
    // Checked before the subtraction below, which is unsigned and would wrap round with fewer than
    // five fields.
    ASSERT_GE(all.size(), 5u);
    // Takes the last five fields on the screen, so text fields that come earlier in the list do
    // not shift the order.
    const std::size_t first = all.size() - 5;
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(client.run.h.driver().replaceText(*all[first + i], texts[i]));
  }
  // A reference into the session, so a test's changes are what the screens read, and what the
  // screens store shows up here.
  json& me() { return client.run.session().myData; }
  ClientRun client;
};

TEST_F(PaymentTest, NoCardShowsThePromptACardShowsMasked) {
  // The text "none" marks a user without a card; a card's id in the same key switches the view to
  // the masked card, as the second half shows.
  me()["stripecard"] = "none";
  goPayment();
  EXPECT_TRUE(client.run.h.shows("No Credit Card found, please add one"));
  EXPECT_NE(client.run.h.driver().findImage("gold_T_00010"), nullptr);
  EXPECT_NE(client.run.h.driver().findId("addCard"), nullptr);
  EXPECT_EQ(client.run.h.driver().findId("updateCard"), nullptr);
  EXPECT_EQ(client.run.h.driver().findImage("gfx/credit_card_box.png"), nullptr);

  // The expiry is stored as two numbers, 5 and 2018, and must be drawn as "0518".
  me().update({{"stripecard", "card_9"}, {"stripename", "Ann Lee"}, {"last4", "4242"}, {"cardmonth", 5},
               {"cardyear", 2018}, {"cardzip", "90012"}});
  goPayment();
  for (const char* text : {"Ann Lee", "***********4242", "***", "0518", "90012"}) {
    EXPECT_TRUE(client.run.h.shows(text)) << text;
  }
  EXPECT_FALSE(client.run.h.shows("No Credit Card found, please add one"));
  EXPECT_NE(client.run.h.driver().findId("updateCard"), nullptr);
}

// Follows one card through the failures and then to success, in the order the steps happen: the
// device's own checks, the processor's refusal, a lost connection, the backend's refusal, and at
// last a stored card. Each stage builds on the one before, since the overlay stays open and keeps
// what was typed.
TEST_F(PaymentTest, TheCardGoesToTheProcessorAndOnlyItsTokenToTheBackend) {
  me().update({{"stripecard", "none"}, {"stripecustomer", "cus_1"}});
  goPayment();
  client.tapId("addCard", 700);
  ASSERT_EQ(client.run.h.driver().overlayName(), "addcard");
  auto all = fields();
  // The card view adds no text fields of its own, so the five belong to the overlay and can be
  // taken by index.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->keyboard(), port::KeyboardType::Default);
  // Only the name takes letters; the other four get the numeric keyboard.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(all[i]->keyboard(), port::KeyboardType::Numeric);
  for (const auto* field : all) {
    // Black text, empty, no placeholder; readable on the dark card only on
    // a light ground of the field's own.
    EXPECT_EQ(field->textColor(), (port::Color{0, 0, 0, 1}));
    EXPECT_TRUE(field->hasBackground());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->placeholder(), "");
  }
  // Each field is named above it, in the order they are typed.
  const char* labels[] = {"NAME ON CARD", "CARD NUMBER", "SECURITY CODE", "EXPIRY MMYY", "ZIP CODE"};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto label = client.run.h.find(labels[i]);
    ASSERT_NE(label, nullptr) << labels[i];
    const port::Rect box = label->contentBounds();
    const port::Rect field = all[i]->placement().frame;
    // y grows downwards, so the label's lower edge is compared with the field's upper one. For a
    // field starting at 200 the label has to end after 184 and at 201 at the latest.
    EXPECT_LE(box.yMax, field.yMin + 1) << labels[i] << " above its field";
    EXPECT_GT(box.yMax, field.yMin - 16) << labels[i] << " right above it";
    // Label and field are centred on each other, within one unit.
    EXPECT_LT(std::abs((box.xMin + box.xMax) / 2 - (field.xMin + field.xMax) / 2), 1.0) << labels[i];
  }
  EXPECT_FALSE(client.run.h.shows("CARD ON FILE")) << "no card on file yet";

  // Each row has a single mistake: an expiry of three digits, a postal code of four, an empty
  // name. That way each check has to work by itself.
  const std::vector<std::vector<std::string>> refused = {{"Ann Lee", "4242424242424242", "123", "051", "90012"},
                                                         {"Ann Lee", "4242424242424242", "123", "0518", "9001"},
                                                         {"", "4242424242424242", "123", "0518", "90012"}};
  for (const auto& row : refused) {
    type(row);
    client.tapId("submit", 10);
    ASSERT_TRUE(client.alertOpen("Card Error"));
    EXPECT_EQ(client.alert()->spec.message, "Please Check Card details and try again.");
    // The alert has to be closed before the next row is typed and submitted.
    ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  }
  // Counted after the three rows: what the device can refuse by itself never reaches the
  // processor.
  EXPECT_EQ(client.run.h.http().count("POST", "/v1/tokens"), 0);

  // The processor refuses the card: its own words, and the details stay.
  client.run.h.http().respondJson("POST", "/v1/tokens", 402,
                                  {{"error", {{"type", "card_error"}, {"code", "card_declined"},
                                              {"message", "Your card was declined."}}}});
  type({"Ann Lee", "4000000000000002", "321", "0518", "90012"});
  client.tapId("submit", 10);
  // Looked at after only 10 ms, while the request is still under way; the next step lets the
  // answer arrive.
  EXPECT_EQ(client.waitText(), "Adding Card...");
  client.run.step(100);
  const auto* sent = client.run.h.http().last("POST", "/v1/tokens");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->request.url, "https://cards.example.test/v1/tokens");
  EXPECT_EQ(headerOf(sent->request, "Authorization"), "Bearer pk_test_app");
  EXPECT_EQ(headerOf(sent->request, "Content-Type"), "application/x-www-form-urlencoded");
  // The body is form-encoded: %5B and %5D are the square brackets of the nested names and the
  // space in the name becomes %20. The typed "0518" is sent as month 5, without its zero, and as
  // the full year 2018.
  EXPECT_EQ(sent->request.body,
            "card%5Bnumber%5D=4000000000000002&card%5Bcvc%5D=321&card%5Bexp_month%5D=5&card%5Bexp_year%5D=2018"
            "&card%5Bname%5D=Ann%20Lee&card%5Baddress_zip%5D=90012");
  EXPECT_EQ(client.waitText(), "");
  ASSERT_TRUE(client.alertOpen("Card Error"));
  EXPECT_EQ(client.alert()->spec.message, "Your card was declined.");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  EXPECT_EQ(fields()[1]->text(), "4000000000000002") << "the typed details stay";
  // Without a token there is nothing to store, so the backend is not called.
  EXPECT_EQ(client.run.fake().count("callFunction:updatecreditcard"), 0);

  // No connection: the plea to check, no call to the backend.
  client.run.h.http().clearRoutes();
  client.run.h.http().failWith("POST", "/v1/tokens", "no connection");
  // Submitted without typing again, which works because the refused details are still in the
  // fields.
  client.tapId("submit", 100);
  ASSERT_TRUE(client.alertOpen("Card Error"));
  EXPECT_EQ(client.alert()->spec.message, "Please Check Card details and try again.");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));

  // A token: the backend gets it, never the number or the code; a card it
  // is refused with gives the processor's reason.
  client.run.h.http().clearRoutes();
  client.run.h.http().respondJson("POST", "/v1/tokens", 200, {{"id", "tok_7"}, {"object", "token"}});
  client.tapId("submit", 100);
  const auto* call = client.run.fake().last("callFunction:updatecreditcard");
  ASSERT_NE(call, nullptr);
  // The whole parameter object is compared, so an added key, such as the card number, would fail
  // the test too.
  EXPECT_EQ(call->params, (json{{"client", "c1"}, {"customer", "cus_1"}, {"cardtoken", "tok_7"}, {"name", "Ann Lee"},
                                {"cardzip", "90012"}}));
  // The backend's own message has to reach the alert, unlike the lost connection above, which gets
  // the general text.
  ASSERT_TRUE(client.run.fake().fail("callFunction:updatecreditcard", "Your card has insufficient funds.", 141));
  client.run.step(10);
  ASSERT_TRUE(client.alertOpen("Card Error"));
  EXPECT_EQ(client.alert()->spec.message, "Your card has insufficient funds.");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));

  // Starts the whole path again: the token route is still registered, so a second token is fetched
  // and a second backend call waits for the answer below.
  client.tapId("submit", 100);
  ASSERT_TRUE(client.run.fake().answerFunction(
      "updatecreditcard",
      {{"default_source", "card_7"}, {"sources", {{"data", {{{"last4", "0002"}, {"exp_month", 5}, {"exp_year", 2018}}}}}}}));
  client.run.step(700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  // The stored values come from different places: the id, last digits and expiry from the
  // backend's answer, the name and postal code from what was typed.
  EXPECT_EQ(me()["stripecard"], "card_7");
  EXPECT_EQ(me()["last4"], "0002");
  EXPECT_EQ(me()["stripename"], "Ann Lee");
  EXPECT_EQ(me()["cardzip"], "90012");
  EXPECT_EQ(me()["stripecustomer"], "cus_1") << "left for the next fetch of the user";
  EXPECT_TRUE(client.run.h.shows("***********0002")) << "without a new fetch";
  EXPECT_TRUE(client.run.h.shows("CARD ON FILE"));
  EXPECT_FALSE(me().dump().find("4000000000000002") != std::string::npos);
  // No printed line may hold the card number, the security code or the token. The search is for
  // plain substrings, so any other output containing 321 would fail here as well.
  for (const std::string& line : client.run.h.device().printer().printed()) {
    for (const char* secret : {"4000000000000002", "321", "tok_7"}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

// Places an order without a card twice. The first time the overlay is cancelled, and neither the
// card nor the order may change; the second time a card is added, and the order has to follow
// without another tap.
TEST_F(PaymentTest, FromTheOrderCancelChangesNothingAndAStoredCardPlacesTheOrder) {
  me()["stripecard"] = "none";
  json& setup = client.run.session().setup_Event;
  // A complete order, so that the missing card is the only thing that stops it.
  setup.update({{"guardType", 1}, {"cost", 35}, {"numagents", 1}, {"numhours", 3}, {"lang", {"English"}},
                {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}}});
  // Mode 0 is a new event; opening one from the list sets 1.
  client.run.session().updateMode = 0;
  client.run.app->qx().FadeOut(400, "eventsetup");
  client.run.step(1500);
  auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
  ASSERT_NE(scroll, nullptr);
  // A position far beyond the content brings the end of the page up, so that the order button can
  // be tapped.
  scroll->scrollToPosition(-10000, 0);
  client.run.step(10);
  client.tapId("placeOrder", 10);
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("Add Card"));
  client.run.step(700);
  ASSERT_EQ(client.run.h.driver().overlayName(), "addcard");
  auto boxes = client.run.h.ui().controlsOf<sim::SimTextBox>();
  ASSERT_FALSE(boxes.empty());
  EXPECT_FALSE(boxes.front()->placement().visible) << "the comments box hides under the overlay";
  client.tapId("cancel", 700);
  EXPECT_EQ(client.run.scene(), "eventsetup");
  // The controls are looked up again after the overlay has closed, and exactly one text box must
  // be left.
  boxes = client.run.h.ui().controlsOf<sim::SimTextBox>();
  ASSERT_EQ(boxes.size(), 1u);
  client.run.step(100);
  EXPECT_TRUE(boxes.front()->placement().visible) << "gotcard shows it again";
  // Cancelling must not place the order.
  EXPECT_EQ(client.run.fake().count("callFunction:createEvent"), 0);

  // Again, now with a card stored: the order goes on by itself.
  client.tapId("placeOrder", 10);
  // The same alert comes up again because cancelling left stripecard at "none".
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("Add Card"));
  client.run.step(700);
  client.run.h.http().respondJson("POST", "/v1/tokens", 200, {{"id", "tok_9"}, {"object", "token"}});
  type({"Ann Lee", "4242424242424242", "123", "1230", "90012"});
  client.tapId("submit", 100);
  ASSERT_TRUE(client.run.fake().answerFunction(
      "updatecreditcard",
      {{"default_source", "card_9"}, {"sources", {{"data", {{{"last4", "4242"}, {"exp_month", 12}, {"exp_year", 2030}}}}}}}));
  client.run.step(700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  EXPECT_EQ(client.run.scene(), "eventsetup");
  // The placeOrder tap above only led to the alert; this call comes from the overlay handing back
  // to the order once the card is stored.
  EXPECT_EQ(client.run.fake().count("callFunction:createEvent"), 1) << "the order was placed";
  EXPECT_EQ(client.waitText(), "Creating Event ...");
}

}  // namespace

// The receipts under the card: each charge and refund newest first as the
// backend lists them, an empty list's words, and a failed fetch's RETRY and
// CANCEL, after which the card view stays usable.
json receipt(const char* kind, const char* state, const char* amount, const char* date) {
  // The number in "amount" is 1 for each receipt and fits none of the amount texts, so a test that
  // finds "$220.00" on the screen proves that the text was drawn and not the number.
  return {{"kind", kind},     {"state", state}, {"amountText", amount}, {"amount", 1},
          {"dateText", date}, {"last4", "4242"}, {"event", "Event of Jan 9, 1:00 PM, 12 Main St"},
          {"eventId", "ev1"}};
}

TEST_F(PaymentTest, ListsTheReceiptsNewestFirstOrSaysThereAreNone) {
  me().update({{"stripecard", "card_9"}, {"stripename", "Ann Lee"}, {"last4", "4242"}, {"cardmonth", 5},
               {"cardyear", 2030}, {"cardzip", "90012"}});
  goPayment();
  EXPECT_TRUE(client.run.h.shows("RECEIPTS"));
  EXPECT_TRUE(client.run.h.shows("Loading receipts..."));
  // The refund comes first, as the backend would list it. Its amount arrives as "$20.00" and the
  // screen puts the minus in front, while the charge keeps its text unchanged.
  ASSERT_TRUE(client.run.fake().answerFunction(
      "getReceipts", json::array({receipt("refund", "Refunded", "$20.00", "Jan 12, 2027"),
                                  receipt("charge", "Charged", "$220.00", "Jan 10, 2027")})));
  client.run.step(100);
  for (const char* text : {"Jan 12, 2027", "-$20.00", "Refunded to card ending 4242", "Jan 10, 2027", "$220.00",
                           "Charged on card ending 4242", "Event of Jan 9, 1:00 PM, 12 Main St"}) {
    EXPECT_TRUE(client.run.h.shows(text)) << text;
  }
  // The ids count the rows from 1 in the order of the answer, so receipt1 is the refund.
  const auto first = client.run.h.driver().findId("receipt1");
  const auto second = client.run.h.driver().findId("receipt2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(first->contentBounds().yMin, second->contentBounds().yMin) << "newest first";
  EXPECT_FALSE(client.run.h.shows("Loading receipts..."));

  // Entering the screen again asks for the receipts again; an empty answer must replace both the
  // loading text and the earlier rows.
  goPayment();
  ASSERT_TRUE(client.run.fake().answerFunction("getReceipts", json::array()));
  client.run.step(100);
  EXPECT_TRUE(client.run.h.shows("No receipts yet. Each charge and refund of your events will be listed here."));
  EXPECT_EQ(client.run.h.driver().findId("receipt1"), nullptr);
}

TEST_F(PaymentTest, AReceiptsFetchThatFailsOffersRetryAndCancel) {
  me()["stripecard"] = "none";
  goPayment();
  // A failure, then an answer that is no list of receipts: both ask again.
  ASSERT_TRUE(client.run.fake().fail("callFunction:getReceipts", "Network error"));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(100);
  // One call from entering the screen and one from RETRY.
  EXPECT_EQ(client.run.fake().count("callFunction:getReceipts"), 2);
  // This answer is a list, but its entry has only a kind. It must count as a failed fetch and not
  // be drawn as a half-empty row.
  ASSERT_TRUE(client.run.fake().answerFunction("getReceipts", json::array({{{"kind", "charge"}}})));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("CANCEL"));
  client.run.step(100);
  EXPECT_TRUE(client.run.h.shows("Your receipts could not be loaded."));
  // Still two: CANCEL gives up and sends no third call.
  EXPECT_EQ(client.run.fake().count("callFunction:getReceipts"), 2);
  // The screen goes on: the card can still be added.
  client.tapId("addCard", 700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "addcard");
}

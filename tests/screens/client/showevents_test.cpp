// The Client's events list: the fetch and its failure, the cards with
// their countdowns through the minute ticks, the empty list, opening an
// event, the drag that scrolls instead, the side menu, reload and the
// new-event button.

#include <gtest/gtest.h>

#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::event;
using client_testing::eventList;
using client_testing::kNow;
using nlohmann::json;

// Drives the events list through a simulated client and a fake backend, checking what is drawn,
// what is stored in the session and which calls go out. Starting on the list sends the first
// getEvents and leaves it waiting, so each test has to answer or fail it before cards can appear.
// The answer is kept in the session with the seconds left to each start, and the cards, their
// countdowns and a return to the screen are drawn from that copy. Taps then open an event, reload,
// open the side menu or begin a new event. Time moves only when a test steps it, so expected texts
// follow from kNow and the steps taken.
struct ShowEventsTest : ::testing::Test {
  void SetUp() override { client.startOnEvents(); }
  const engine::DisplayObject* scroll() { return client.run.h.findId("eventList").get(); }
  ClientRun client;
};

TEST_F(ShowEventsTest, FetchesTheUsersEventsThenFadesTheListIn) {
  EXPECT_EQ(client.waitText(), "Loading Events");
  const auto* call = client.run.fake().last("callFunction:getEvents");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->params,
            (json{{"ownerId", {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", "c1"}}}}));

  ASSERT_TRUE(client.run.fake().answerFunction("getEvents", eventList({event("e1", kNow + 7200)})));
  client.run.step();
  EXPECT_EQ(client.run.session().myEventData[0]["diff"], 7200) << "from the server's time rounded down";
  // Cleared once the data is in. Setting it makes the next entry of the scene fetch again, which
  // the e-mail test at the end uses.
  EXPECT_FALSE(client.run.session().refresheventdata);
  // The list is filled while still transparent: the wait text stays for 500 ms, and the fade-in
  // takes the next 500.
  EXPECT_EQ(scroll()->alpha(), 0);
  EXPECT_EQ(client.waitText(), "Loading Events") << "for 500 ms";
  client.run.step(500);
  EXPECT_EQ(client.waitText(), "");
  client.run.step(500);
  EXPECT_EQ(scroll()->alpha(), 1);
}

// Follows three events through 182 minute ticks: one a day away, one about to start and one
// cancelled. Each tick takes 60 from the stored seconds, and the texts are worked out from what is
// left.
TEST_F(ShowEventsTest, CardsCountDownOnTheMinuteAndCancelledStaysCancelled) {
  const std::int64_t ahead = 86400 + 3600 + 60 + 30;  // 1 Day 1 Hrs 1 Mins and 30 s
  client.answerEvents(eventList({
      event("e1", kNow + ahead),
      event("e2", kNow + 90, {{"guardType", 3}, {"jobType", 4}, {"eventLength", 3}}),
      event("e3", kNow - 3600, {{"status", "Cancelled"}, {"guardType", 2}}),
  }));
  // 5 January 2027 at 12:00 in Los Angeles plus the times above, at UTC-8.
  for (const char* text : {"1 Day 1 Hrs 1 Mins", "0 Day 0 Hrs 1 Mins", "CANCELLED", "Jan 6 1:01 PM ( 4 Hours )",
                           "Jan 5 12:01 PM ( 3 Hours )", "Jan 5 11:00 AM ( 4 Hours )"}) {
    EXPECT_TRUE(client.run.h.shows(text)) << text << "\n" << client.run.h.dump();
  }
  // The three events differ in guard type and job type so that each card box and both icons have
  // to appear.
  for (const char* frame : {"event_guard_box@2x", "event_armed_box@2x", "event_executive_box@2x", "private_icon@2x",
                            "event_icon@2x", "cancelled@2x"}) {
    EXPECT_NE(client.run.h.driver().findImage(frame), nullptr) << frame;
  }
  EXPECT_TRUE(client.clockRunning());

  // After one tick the first event has 90030 s left, which is a day, an hour and 30 s, so the
  // minutes read 0. The second has 30 s left and also shows 0 minutes, but has not started.
  client.run.step(core::kCountdownPeriod);
  EXPECT_TRUE(client.run.h.shows("1 Day 1 Hrs 0 Mins"));
  EXPECT_TRUE(client.run.h.shows("0 Day 0 Hrs 0 Mins"));
  // The second event goes from 30 to -30 s, past its start.
  client.run.step(core::kCountdownPeriod);
  EXPECT_TRUE(client.run.h.shows("IN PROGRESS"));
  // Now 182 ticks in all: the second event stands at 90 - 10920 = -10830 s, 30 s past the end of
  // its three hours.
  client.run.step(core::kCountdownPeriod * 180);
  EXPECT_TRUE(client.run.h.shows("COMPLETED")) << "3 hours after the start";
  EXPECT_TRUE(client.run.h.shows("CANCELLED")) << "whatever the ticks";
  EXPECT_EQ(client.run.session().myEventData[0]["diff"], ahead - 60 * 182);
}

// The backend lists the coming events first; the list draws them in its
// order and parts them from the past and cancelled ones with a heading,
// shown only where both kinds meet.
TEST(ShowEvents, AHeadingPartsTheComingEventsFromThePastAndCancelledOnes) {
  struct Case {
    const char* what;
    json events;
    int cardsAboveHeading;  // -1: no heading
  };
  // In the first case the event that began an hour ago still counts as coming, because its four
  // hours are not over. Two later events go below the heading although they lie in the future,
  // since their status is Cancelled or Completed.
  const Case cases[] = {
      {"coming, under way, then past and cancelled",
       eventList({event("e1", kNow - 3600), event("e2", kNow + 86400),
                  event("e3", kNow + 86400 * 2, {{"status", "Cancelled"}}), event("e4", kNow - 86400 * 2),
                  event("e5", kNow + 86400 * 3, {{"status", "Completed"}})}),
       2},
      {"only coming", eventList({event("e1", kNow + 86400), event("e2", kNow + 86400 * 2)}), -1},
      {"only past", eventList({event("e1", kNow - 86400, {{"status", "Completed"}}), event("e2", kNow - 86400 * 9)}),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new client for each case, so no heading or card is left over from the one before.
    ClientRun client;
    client.startOnEvents();
    client.answerEvents(c.events);
    const auto heading = client.run.h.driver().findText("PAST AND CANCELLED");
    if (c.cardsAboveHeading < 0) {
      EXPECT_EQ(heading, nullptr);
      continue;
    }
    ASSERT_NE(heading, nullptr) << client.run.h.dump();
    // findText returns a single object, so the count is taken separately to make sure the heading
    // is not drawn twice.
    EXPECT_EQ(client.run.h.driver().findAll([](const engine::DisplayObject& o) { return o.describe() == "PAST AND CANCELLED"; })
                  .size(),
              1u);
    const double at = heading->contentBounds().yMin;
    for (std::size_t i = 1; i < c.events.size(); ++i) {
      const auto card = client.run.h.findId("event" + std::to_string(i));
      ASSERT_NE(card, nullptr);
      // The whole card has to lie above: its lower edge may at most touch the top of the heading.
      const bool above = card->contentBounds().yMax <= at;
      // Card ids count from 1, so with two cards above the heading, event1 and event2 must be
      // above it and the rest below.
      EXPECT_EQ(above, static_cast<int>(i) <= c.cardsAboveHeading) << "card " << i;
    }
  }
}

TEST_F(ShowEventsTest, AnEmptyListShowsItsTextAndLeavesTheClockStopped) {
  // The test starts a timer of its own first. Without one the clock would be stopped anyway, and
  // the check at the end could not show that filling the list stops it.
  client.run.session().eTimer = client.run.h.runtime().timers().every(60'000, [] {});
  client.answerEvents(eventList(json::array()));
  EXPECT_TRUE(client.run.h.shows("No Events found, please create an Event"));
  EXPECT_NE(client.run.h.driver().findImage("gold_T_00010"), nullptr);
  EXPECT_NE(client.run.h.driver().findId("newEvent"), nullptr);
  EXPECT_FALSE(client.clockRunning()) << "the fill stops it and starts none";
}

// The copy itself is tested beside it (tests/screens/common/opened_event_test.cpp).
TEST_F(ShowEventsTest, ATapOpensTheEventThroughItsCopy) {
  client.answerEvents(eventList({event("e1", kNow + 86400 * 3), event("e2", kNow + 86400 * 4, {{"numGuards", 5}})}));
  client.tapId("event2", 100);
  EXPECT_EQ(client.run.session().updateMode, 1);
  // The stored index counts from 1, like the card ids, while myEventData counts from 0.
  EXPECT_EQ(client.run.session().updateEvent, 2);
  EXPECT_EQ(client.run.session().setup_Event["objectId"], "e2");
  // The backend's numGuards goes by the name numagents in the setup copy.
  EXPECT_EQ(client.run.session().setup_Event["numagents"], 5);
  client.run.step(500);
  EXPECT_EQ(client.run.scene(), "eventsetup");
}

TEST_F(ShowEventsTest, ADragOfMoreThanTenUnitsScrollsAndOpensNothing) {
  json events = json::array();
  // Nine cards, so that the list is long enough to scroll.
  for (int i = 1; i <= 9; ++i) events.push_back(event("e" + std::to_string(i), kNow + 86400 * i));
  client.answerEvents(eventList(events));
  const auto card = client.run.h.findId("event3");
  ASSERT_TRUE(card);
  auto* list = dynamic_cast<const engine::ScrollView*>(scroll());
  ASSERT_NE(list, nullptr);

  // One unit over the limit of ten is enough to stop it being a tap, even though the list is at
  // its top and is pulled downwards.
  client.run.h.driver().drag(*card, 0, 11);
  client.run.step(100);
  client.run.h.driver().drag(*card, 0, -60);
  client.run.step(1000);
  EXPECT_EQ(client.run.scene(), "showevents");
  EXPECT_EQ(client.run.session().updateMode, 0);
  // Only a rough bound: the finger moved 60 units, and the test leaves the exact resting place to
  // the scroll view.
  EXPECT_LT(list->scrollPosition().y, -20) << "the list followed the finger";

  client.run.h.driver().drag(*card, 0, 6);  // a small wobble is still a tap
  client.run.step(600);
  EXPECT_EQ(client.run.scene(), "eventsetup");
}

TEST_F(ShowEventsTest, WithTheMenuOpenACardTapOrAReloadTapOnlyClosesIt) {
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  client.tapId("menu");
  // An offset above 0 means that the menu is open and the list is pushed aside.
  ASSERT_GT(client.run.session().list_offset, 0);

  // With the menu open the tap is used up by closing it, so the count stays at the one fetch from
  // the start.
  client.tapId("reload");
  EXPECT_EQ(client.run.fake().count("callFunction:getEvents"), 1);
  EXPECT_EQ(client.run.session().list_offset, 0);
  // Opened again, with more time to settle, to try the same with a card.
  client.tapId("menu", 600);
  ASSERT_GT(client.run.session().list_offset, 0);

  client.tapId("event1");
  EXPECT_EQ(client.run.session().list_offset, 0);
  EXPECT_EQ(client.run.scene(), "showevents");
  EXPECT_EQ(client.run.session().updateMode, 0);

  // The same button with the menu closed does fetch, which shows that the earlier tap was
  // swallowed and not broken.
  client.tapId("reload", 10);
  EXPECT_EQ(client.waitText(), "Updating Events");
  EXPECT_EQ(client.run.fake().count("callFunction:getEvents"), 2);
}

TEST_F(ShowEventsTest, AFailedFetchOffersRetryWithTheSameCall) {
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  client.tapId("reload", 10);
  // Copied by value, so that it can be compared with the call that RETRY sends later.
  const json asked = client.run.fake().last("callFunction:getEvents")->params;
  ASSERT_TRUE(client.run.fake().fail("callFunction:getEvents", "offline"));
  client.run.step();
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  EXPECT_EQ(client.alert()->spec.message, "Network error, please check you Internet connection and Retry");
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  EXPECT_EQ(client.waitText(), "Updating Events") << "the overlay stays behind the alert";
  EXPECT_TRUE(client.run.h.shows("1 Day 0 Hrs 0 Mins")) << "the cards stay";

  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step();
  // The first fetch, the reload and the retry.
  ASSERT_EQ(client.run.fake().count("callFunction:getEvents"), 3);
  EXPECT_EQ(client.run.fake().last("callFunction:getEvents")->params, asked);
  // Answering the retry has to finish the reload as usual: the old card goes, the empty text
  // appears and the wait text is taken away.
  client.answerEvents(eventList(json::array()));
  EXPECT_TRUE(client.run.h.shows("No Events found, please create an Event"));
  EXPECT_EQ(client.waitText(), "");
}

TEST_F(ShowEventsTest, CancelOrASuspendTakingTheAlertAwayLeavesTheScreenUsable) {
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  // Counts the fetches expected so far, beginning with the one from the start. Each round adds its
  // reload and nothing more.
  int asked = 1;
  for (const bool cancel : {true, false}) {  // the suspend last: no resume follows
    SCOPED_TRACE(cancel ? "CANCEL" : "suspend");
    client.tapId("reload", 10);
    ASSERT_TRUE(client.run.fake().fail("callFunction:getEvents", "offline"));
    client.run.step();
    if (cancel) {
      ASSERT_TRUE(client.run.h.driver().pressAlertButton("CANCEL"));
    } else {
      // The alert disappears here without a button having been pressed, and the screen must still
      // drop its wait text, or it would stay blocked.
      client.run.h.device().deliver(port::LifecycleEvent::Suspend);
    }
    client.run.step();
    EXPECT_TRUE(client.run.h.ui().openAlerts().empty());
    EXPECT_EQ(client.waitText(), "");
    EXPECT_TRUE(client.run.h.shows("1 Day 0 Hrs 0 Mins")) << "the cards stay";
    asked += 1;
    EXPECT_EQ(client.run.fake().count("callFunction:getEvents"), asked) << "CANCEL sends nothing";
  }
}

TEST_F(ShowEventsTest, NewEventSetsTheDefaultsAndComingBackRedrawsFromMemory) {
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  json& setup = client.run.session().setup_Event;
  // Values that differ from the defaults, so the checks below prove that the button resets them.
  setup["lang"] = {"French"};
  setup["attire"] = 1;
  client.tapId("newEvent");
  EXPECT_EQ(client.run.scene(), "addevent");
  EXPECT_EQ(setup["lang"], (json{"English"}));
  EXPECT_EQ(setup["attire"], 3);
  EXPECT_EQ(setup["jobType"], 2);
  EXPECT_EQ(setup["guardType"], 1);
  EXPECT_EQ(setup["cpr"], "Yes");
  EXPECT_EQ(setup["gender"], "either");

  // Leaves the setup half filled in and in update mode, as if an existing event had been edited,
  // to see that returning to the list clears it.
  setup["setuptime"] = 1;
  setup["numagents"] = 7;
  setup["guardType"] = 3;
  client.run.session().updateMode = 1;
  client.tapId("cancel", 2000);
  ASSERT_EQ(client.run.scene(), "showevents");
  // Only the fetch from the start: the card comes back from the events kept in the session.
  EXPECT_EQ(client.run.fake().count("callFunction:getEvents"), 1) << "no new fetch";
  EXPECT_TRUE(client.run.h.shows("1 Day 0 Hrs 0 Mins"));
  EXPECT_EQ(client.run.session().updateMode, 0);
  // Coming back puts the setup to its starting values: nothing chosen, one agent of guard type 1
  // at a cost of 35.
  EXPECT_EQ(setup["setuptime"], 0);
  EXPECT_EQ(setup["setupaddress"], 0);
  EXPECT_EQ(setup["numagents"], 1);
  EXPECT_EQ(setup["guardType"], 1);
  EXPECT_EQ(setup["cost"], 35);
  EXPECT_EQ(setup["numhours"], 0);
  EXPECT_EQ(setup["comments"], "");
}

}  // namespace

// A text, a null, an object and a list carrying an absurd number in place of a usable one must
// each lead to the retry alert. Showing the empty text instead would tell a user with events that
// there are none.
TEST_F(ShowEventsTest, AnAnswerWithoutAnEventListIsAConnectionErrorNotAnEmptyList) {
  for (const json& result : {json("No events"), json(nullptr), json{{"objectId", "e1"}},
                             eventList({event("e1", kNow + 86400)}, -9.2e18)}) {
    SCOPED_TRACE(result.dump());
    ASSERT_TRUE(client.run.fake().answerFunction("getEvents", result));
    client.run.step(1100);
    ASSERT_TRUE(client.alertOpen("Connection Error"));
    EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
    EXPECT_FALSE(client.run.h.shows("No Events found, please create an Event"));
    // RETRY sends the call that the next round answers; the one from the last round is answered
    // after the loop with a sound list, which must then be drawn.
    ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
    client.run.step();
  }
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  EXPECT_TRUE(client.run.h.shows("1 Day 0 Hrs 0 Mins"));
}

TEST_F(ShowEventsTest, EntriesThatMakeNoSenseDrawNoCardAndTextsAreDrawnClean) {
  // Of the four entries only e2 can be drawn: two are not events at all and one has a negative
  // number of guards. The cards are numbered as drawn, so e2 becomes event1 although it came
  // third.
  client.answerEvents(eventList({17, event("e1", kNow + 86400, {{"numGuards", -5}}),
                                 event("e2", kNow + 86400, {{"street", "N Spring\xe2\x80\xae St\x1b"}}), "x"}));
  EXPECT_NE(client.run.h.driver().findId("event1"), nullptr);
  EXPECT_EQ(client.run.h.driver().findId("event2"), nullptr) << "one card, for the one sound event";
  // The street was sent with a character that reverses the writing direction and with an escape
  // byte; both must be gone from the drawn text.
  EXPECT_TRUE(client.run.h.shows("200 N Spring St"));
  EXPECT_FALSE(client.run.h.shows("-5"));
}

namespace {

// A Client whose address is not confirmed is told once, on its list, and
// can have the link sent again; a lost call is retried; a confirmed (or
// silent) record is never told.
TEST(ShowEventsEmail, AnUnconfirmedAddressIsToldOnceWithTheLinkOnOffer) {
  using client_testing::ClientRun;
  using client_testing::event;
  using client_testing::eventList;
  using client_testing::kNow;
  using nlohmann::json;
  const std::string told =
      "We sent a link to ann@example.test. Please open it to confirm your address: until then we send you no other "
      "mail, no confirmations and no receipts.";
  // True stands for a confirmed address, and null for a record without the key, which the line
  // below leaves unset. A missing key must not be taken for an unconfirmed address.
  for (const json& verified : {json(true), json(nullptr)}) {
    SCOPED_TRACE(verified.dump());
    ClientRun client;
    client.startOnEvents();
    if (!verified.is_null()) client.run.session().myData["emailVerified"] = verified;
    client.answerEvents(eventList({event("e1", kNow + 86400)}));
    EXPECT_FALSE(client.alertOpen("Confirm Your E-mail"));
  }

  ClientRun client;
  client.startOnEvents();
  // Set before the events are answered, because the notice comes up once the list has been filled.
  client.run.session().myData["emailVerified"] = false;
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  ASSERT_TRUE(client.alertOpen("Confirm Your E-mail"));
  EXPECT_EQ(client.alert()->spec.message, told);
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("SEND AGAIN"));
  client.run.step(100);
  // The call carries an empty object and no address.
  EXPECT_EQ(client.run.fake().last("callFunction:resendverification")->params, json::object());
  ASSERT_TRUE(client.run.fake().fail("callFunction:resendverification", "Network error"));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  // RETRY must send the same call again; the answer below goes to that second one.
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(100);
  ASSERT_TRUE(client.run.fake().answerFunction("resendverification", "sent"));
  client.run.step(100);
  ASSERT_TRUE(client.alertOpen("Confirm Your E-mail"));
  EXPECT_EQ(client.alert()->spec.message, "A new link is on its way to ann@example.test.");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  EXPECT_EQ(client.waitText(), "");

  // Drawn again (a reload): not told again.
  client.run.session().refresheventdata = true;
  // The flag set above makes this entry fetch again. The address is still unconfirmed, so the
  // silence that follows comes from the notice having been shown before.
  client.run.app->gotoScene("showevents");
  client.run.step(1000);
  client.answerEvents(eventList({event("e1", kNow + 86400)}));
  EXPECT_FALSE(client.alertOpen("Confirm Your E-mail"));
}

}  // namespace

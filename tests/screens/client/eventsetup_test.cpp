// The event's details: the options offered per kind and mode, the language
// popup, the total, the cancel-event rule; the order's three calls in turn
// with their parameters, a card-less order, a failed step, a lost answer of
// the first call retried with the attempt's key; the cancellation.

#include <gtest/gtest.h>

#include "platform/engine/widgets/scroll_view.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "screens/client/eventsetup.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::event;
using client_testing::eventList;
using client_testing::kNow;
using nlohmann::json;

// The numbers run down from 12 to 1, so position and number disagree: entry 0 is question 12. Code
// that took the twelfth entry by position would find question 1 with its empty answers.
json questions() {
  json list = json::array();
  for (int i = 1; i <= 12; ++i) list.push_back({{"questionNum", 13 - i}, {"answers", json::array()}});
  // The twelfth by number: the shift, a layout number, the names.
  list[0]["answers"] = {10, 0, "English", "Spanish", "French"};  // questionNum 12
  return list;
}

// The list is answered with no events, so a test that opens one puts it into the session itself.
// The questions must be in the session before the details open, because the language names come
// from them.
struct EventSetupTest : ::testing::Test {
  void SetUp() override {
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
    client.run.session().guard_questions = questions();
  }
  // A new event of `kind` with the rate, agents and hours given.
  void openNew(int kind, json rate, int agents, int hours, json changes = json::object()) {
    // The rate is passed as JSON so that 35 stays an integer and 37.5 a fraction, as the order
    // later sends them. `changes` goes in last and replaces whole top-level fields: a changed
    // address would have to be given complete.
    json& setup = client.run.session().setup_Event;
    setup.update({{"guardType", kind}, {"cost", rate}, {"numagents", agents}, {"numhours", hours},
                  {"lang", {"English"}}, {"attire", kind == 1 ? 3 : 1}, {"jobType", 2}, {"cpr", "Yes"},
                  {"gender", "either"}, {"comments", ""},
                  {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}},
                  {"address", {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                               {"cityDetail", "Downtown"}, {"region", "CA"}, {"regionDetail", "LA County"},
                               {"country", "US"}, {"postalCode", "90012"}, {"name", "City Hall"},
                               {"latitude", 34.0537}, {"longitude", -118.2428}}}});
    setup.update(changes);
    // Mode 0 is a new event, with editable options and the place-order button; mode 1 opens an
    // existing one.
    client.run.session().updateMode = 0;
    go();
  }
  // The step of 1500 ms outlasts the 400 ms fade and lets the details come in before anything is
  // looked up. Called while the details are already up, it opens them again from the session's
  // current fields.
  void go() {
    client.run.app->qx().FadeOut(400, "eventsetup");
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "eventsetup");
  }
  // Scrolls the details to their end, where the long buttons are.
  void toButtons() {
    auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
    ASSERT_NE(scroll, nullptr);
    // The offset lies far beyond the content, so the view comes to rest at its end whatever the
    // length of the details. The zero duration makes it a jump, and the short step lets it take
    // effect.
    scroll->scrollToPosition(-10000, 0);
    client.run.step(10);
  }
  // Brings the gender and assignment rows onto the screen. A tap needs its target in view, while a
  // mere lookup by id does not.
  void toRows() {
    auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
    ASSERT_NE(scroll, nullptr);
    scroll->scrollToPosition(-250, 0);
    client.run.step(10);
  }
  void toTop() {
    auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
    ASSERT_NE(scroll, nullptr);
    scroll->scrollToPosition(0, 0);
    client.run.step(10);
  }
  // An object scrolled out of view still counts as shown: the tests find the place-order button
  // before any scrolling. Hidden objects are left out, unlike in `radio`.
  bool shown(const char* id) { return client.run.h.driver().findId(id) != nullptr; }
  // Null when the id is missing or belongs to something other than a switch. Hidden objects are
  // searched too, so a state can be read wherever the switch stands.
  engine::Switch* radio(const char* id) {
    return dynamic_cast<engine::Switch*>(client.run.h.driver().findId(id, {.includeHidden = true}).get());
  }
  json& setup() { return client.run.session().setup_Event; }
  // An order needs a card before its first call goes out. The email is sent along with the order's
  // last call and with a cancellation.
  void withCard() { client.run.session().myData.update({{"stripecard", "card_1"}, {"email", "ann@example.test"}}); }
  ClientRun client;
};

// 1 agent × 3 hours × 35 gives 105. The singular has to hold both for the word beside the number
// and in the breakdown line.
TEST_F(EventSetupTest, OneAgentIsCountedInTheSingular) {
  openNew(1, 35, 1, 3);
  EXPECT_TRUE(client.run.h.shows("Agent"));
  EXPECT_FALSE(client.run.h.shows("Agents"));
  EXPECT_TRUE(client.run.h.shows("Total $105"));
  EXPECT_TRUE(client.run.h.shows("1 agent × 3 hours × $35/hour"));
}

TEST_F(EventSetupTest, NewEventsOfferTheAttireOfTheirKindAndTheTotal) {
  // `attire` lists the ids offered, from left to right, since its first and last entries are used
  // to measure the row. `on` is the switch expected to be set at the start: attire 3 for kind 1,
  // attire 1 for kind 2.
  struct Row {
    int kind;
    json rate;
    int agents, hours;
    std::vector<const char*> attire;
    const char* on;
    const char* total;
    const char* breakdown;
  };
  // The totals are 2 × 4 × 75 = 600 and 1 × 3 × 37.5 = 112.5. The second shows that a fraction is
  // printed without a padding zero.
  const Row rows[] = {
      {1, 75, 2, 4, {"attirePolo", "attireProvided"}, "attirePolo", "Total $600", "2 agents × 4 hours × $75/hour"},
      {2, 37.5, 1, 3, {"attireSuit", "attireShirt", "attirePolo", "attireProvided"}, "attireSuit", "Total $112.5",
       "1 agent × 3 hours × $37.5/hour"},
      // 33.33 × 3 × 3 is 299.96999999999997 in binary: the total is in cents.
      {1, 33.33, 3, 3, {"attirePolo", "attireProvided"}, "attirePolo", "Total $299.97",
       "3 agents × 3 hours × $33.33/hour"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    openNew(row.kind, row.rate, row.agents, row.hours);
    for (const char* id : {"attireSuit", "attireShirt", "attirePolo", "attireProvided"}) {
      // The ids are compared as strings, because comparing two char pointers would compare
      // addresses and not text.
      const bool offered = std::find_if(row.attire.begin(), row.attire.end(),
                                        [id](const char* o) { return std::string(o) == id; }) != row.attire.end();
      EXPECT_EQ(shown(id), offered) << id;
    }
    EXPECT_TRUE(radio(row.on)->isOn());
    // The attire offered spreads from the middle of its row.
    const double first = client.run.h.findId(row.attire.front())->contentBounds().center().x;
    const double last = client.run.h.findId(row.attire.back())->contentBounds().center().x;
    // Taking the middle of the outermost two works for a row of two as well as for one of four:
    // either way it must be 160.
    EXPECT_NEAR((first + last) / 2, 160, 0.01);
    EXPECT_TRUE(client.run.h.shows(row.total));
    EXPECT_TRUE(client.run.h.shows(row.breakdown));
    for (const char* heading : {"GENDER", "ATTIRE", "ASSIGNMENT"}) EXPECT_TRUE(client.run.h.shows(heading)) << heading;
    EXPECT_TRUE(shown("placeOrder"));
    EXPECT_FALSE(shown("cancelEvent"));
    EXPECT_TRUE(client.run.h.shows("CPR Certified"));
    EXPECT_TRUE(client.run.h.shows("No         Yes"));
    // The gender and assignment switches lie below the first screenful and the CPR switches above
    // them, hence the scroll down here and back to the top before `cprNo`.
    toRows();  // the switch rows below their headings, scrolled into view
    client.tapId("genderFemale", 10);
    // A tap writes to the session at once, with no separate saving step; the order later takes its
    // fields from there.
    EXPECT_EQ(setup()["gender"], "Female");
    client.tapId("jobPrivate", 10);
    EXPECT_EQ(setup()["jobType"], 4);
    toTop();
    client.tapId("cprNo", 10);
    EXPECT_EQ(setup()["cpr"], "No");
    EXPECT_TRUE(client.run.h.shows(row.total)) << "the options leave the total alone";
  }
  // Opened again with a stored choice, the screen must show that choice and not fall back to
  // "either".
  openNew(2, 55, 1, 3, {{"gender", "Female"}});
  EXPECT_TRUE(radio("genderFemale")->isOn());
  EXPECT_FALSE(radio("genderEither")->isOn());
}

// The popup works on a selection of its own and hands it to the session when OK accepts it. The
// test empties the selection, is refused, and then completes another one in the same popup.
TEST_F(EventSetupTest, TheLanguagePopupRefusesAnEmptyChoice) {
  openNew(1, 35, 1, 3, {{"lang", {"English", "French"}}});
  EXPECT_TRUE(client.run.h.shows("English, French"));
  client.tapId("addLanguage", 10);
  EXPECT_TRUE(client.run.h.shows("Choose Languages of Guards"));
  EXPECT_TRUE(radio("languageEnglish")->isOn());
  EXPECT_FALSE(radio("languageSpanish")->isOn());
  EXPECT_TRUE(radio("languageFrench")->isOn());
  // Both chosen languages are switched off, which leaves nothing selected when OK is tapped.
  client.tapId("languageEnglish", 10);
  client.tapId("languageFrench", 10);
  client.tapId("languagesOk", 10);
  ASSERT_TRUE(client.alertOpen("Select Languages"));
  EXPECT_EQ(client.alert()->spec.message, "Please choose at least 1 Language");
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  // The refused choice must not reach the session: the event still has the languages it was opened
  // with.
  EXPECT_EQ(setup()["lang"], (json{"English", "French"}));
  EXPECT_TRUE(client.run.h.shows("Choose Languages of Guards")) << "the popup stays";
  // English was switched off before the refusal and stays off after the alert, so turning on these
  // two gives Spanish and French and not three languages.
  client.tapId("languageSpanish", 10);
  client.tapId("languageFrench", 10);
  client.tapId("languagesOk", 10);
  EXPECT_FALSE(client.run.h.shows("Choose Languages of Guards"));
  EXPECT_EQ(setup()["lang"], (json{"Spanish", "French"}));
  EXPECT_TRUE(client.run.h.shows("Spanish, French"));
}

// Focusing the comments lifts the details above a keyboard on the screen;
// a device whose keyboard is its own (a desktop) has nothing to lift them
// above.
TEST_F(EventSetupTest, TheCommentsLiftTheDetailsOnlyAboveAKeyboardOnTheScreen) {
  // The keyboard is set before the details open, and the box is looked up anew in each pass
  // because the screen has been opened again.
  for (const bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen ? "a phone's keyboard" : "a keyboard of its own");
    client.run.h.device().setScreenKeyboard({onScreen, onScreen ? 432 : 0});
    openNew(1, 35, 1, 3);
    auto* node = dynamic_cast<engine::TextBoxNode*>(
        client.run.h.driver().findId("comments", {.includeHidden = true}).get());
    ASSERT_NE(node, nullptr);
    // The resting place is measured first, so the test checks the movement and not a fixed
    // position.
    const double before = node->contentBounds().yMin;
    ASSERT_TRUE(client.run.h.driver().focus(dynamic_cast<sim::SimTextBox&>(node->control())));
    client.run.step(400);
    // Upwards means a smaller y: 200 less with a keyboard on the screen, unchanged without one.
    // The 400 ms step before it lets the slide finish.
    EXPECT_NEAR(node->contentBounds().yMin, before - (onScreen ? 200 : 0), 0.5);
    // Editing is ended through the keyboard by the control's serial, the way the system would
    // close it, and the details must slide back by themselves.
    client.run.h.ui().keyboard().endEditing(dynamic_cast<sim::SimTextBox&>(node->control()).serial());
    client.run.step(400);
    EXPECT_NEAR(node->contentBounds().yMin, before, 0.5) << "back down when editing ends";
  }
}

// The comments of a new event are a box of several lines in the row's
// place (280 x 60), editable, holding the note already typed; what is typed
// there, line breaks and all, is the event's comments.
TEST_F(EventSetupTest, TheCommentsAreAnEditableBoxOfSeveralLinesSavedAsTheNotes) {
  const std::string note = "Gate B on the north side of the venue, ask for the stage manager at the desk";
  openNew(1, 35, 1, 3, {{"comments", note}});
  auto* node = dynamic_cast<engine::TextBoxNode*>(
      client.run.h.driver().findId("comments", {.includeHidden = true}).get());
  ASSERT_NE(node, nullptr) << "a multi-line box, not a single-line field";
  EXPECT_NEAR(node->contentBounds().width(), 280, 0.01);
  EXPECT_NEAR(node->contentBounds().height(), 60, 0.01);
  EXPECT_NEAR(node->contentBounds().center().x, client.run.app->qx().ScreenCenterX, 0.01);
  // Checked over all the native controls, so a single-line field left beside the box would be
  // noticed too.
  EXPECT_TRUE(client.run.h.ui().controlsOf<sim::SimTextField>().empty()) << "no single-line field";
  auto& box = dynamic_cast<sim::SimTextBox&>(node->control());
  EXPECT_TRUE(box.isEditable());
  EXPECT_EQ(box.text(), note);
  EXPECT_EQ(box.fontSize(), 14);

  ASSERT_TRUE(client.run.h.driver().replaceText(box, "Side door\nRing twice"));
  client.run.step(10);
  // Checked before editing ends: the text is saved while it is typed, so tapping place-order
  // straight from the box loses nothing.
  EXPECT_EQ(setup()["comments"], "Side door\nRing twice");
  ASSERT_TRUE(client.run.h.driver().endEditing(box));
  client.run.step(10);
  // Ending the edit must neither clear the comments nor cut them at the line break.
  EXPECT_EQ(setup()["comments"], "Side door\nRing twice");
}

// The comments box is a native control, drawn above the whole screen: it
// hides while the language pop-up or the wait overlay of a failed order is
// up, and comes back after each.
TEST_F(EventSetupTest, TheCommentsBoxHidesUnderThePopupAndTheWaitOverlay) {
  // Without a card the order would stop at an alert before any call, and the wait overlay needed
  // further down would not come up.
  withCard();
  openNew(1, 35, 1, 3, {{"comments", "Gate B"}});
  auto* node = dynamic_cast<engine::TextBoxNode*>(
      client.run.h.driver().findId("comments", {.includeHidden = true}).get());
  ASSERT_NE(node, nullptr);
  auto& box = dynamic_cast<sim::SimTextBox&>(node->control());
  // The languages' row and the box both on the screen.
  auto* scroll = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
  ASSERT_NE(scroll, nullptr);
  scroll->scrollToPosition(-300, 0);
  client.run.step(10);
  // A precondition: the box has to be on the screen to begin with, so that hiding it can be put
  // down to the popup and not to the scroll position.
  ASSERT_LT(node->contentBounds().yMax, client.run.app->qx().ScreenBottom);
  EXPECT_TRUE(box.isShown());

  client.tapId("addLanguage", 50);
  ASSERT_TRUE(client.run.h.shows("Choose Languages of Guards"));
  EXPECT_FALSE(box.isShown()) << "above the language pop-up";
  // OK is accepted at once because English is already chosen, so the popup closes without an
  // alert.
  client.tapId("languagesOk", 50);
  ASSERT_FALSE(client.run.h.shows("Choose Languages of Guards"));
  EXPECT_TRUE(box.isShown()) << "back after the pop-up";

  toButtons();
  client.tapId("placeOrder", 10);
  // The failure leaves the alert open over the wait overlay, the state in which the box must not
  // show through.
  ASSERT_TRUE(client.run.fake().failOffline("callFunction:createEvent"));
  client.run.step(10);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  EXPECT_FALSE(box.isShown()) << "above the dimmed wait overlay";
  // A suspend takes away the alert and, with it, the overlay, without any button being pressed.
  // The box has to return on this path too.
  client.run.h.device().deliver(port::LifecycleEvent::Suspend);
  client.run.step(500);
  EXPECT_EQ(client.waitText(), "");
  EXPECT_TRUE(box.isShown()) << "back after the overlay";
}

TEST_F(EventSetupTest, AnOpenedEventIsReadOnlyAndCancellableOnlyPendingAndMoreThanSixHoursAway) {
  struct Row {
    const char* status;
    double diff;
    bool cancellable;
  };
  // The limit is 6 × 3600 = 21600 seconds and must be exceeded: 21601 can be cancelled, 21600
  // cannot. The last row is 25 hours ahead, so its status alone forbids it.
  const Row rows[] = {{"Pending", 21601, true}, {"Pending", 21600, false}, {"Accepted", 90000, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.status) + " " + std::to_string(row.diff));
    json entry = event("e1", kNow + 90000, {{"status", row.status}, {"CPR", "No"}, {"attire", 4}});
    // `diff` is set apart from the start time, which stays 25 hours ahead in all three rows. The
    // first two differ in `diff` alone, so that is the value the rule must read.
    entry["diff"] = row.diff;
    client.run.session().myEventData = eventList(json::array({entry}));
    setup().update({{"guardType", 1}, {"cost", 35}, {"numagents", 2}, {"numhours", 4}, {"lang", {"English"}},
                    {"attire", 4}, {"jobType", 2}, {"cpr", "No"}, {"gender", "Male"}, {"objectId", "e1"}});
    client.run.session().updateMode = 1;
    // The position counts from 1, so this is the single entry of the list, the one before the
    // server time.
    client.run.session().updateEvent = 1;
    go();
    EXPECT_EQ(shown("cancelEvent"), row.cancellable);
    EXPECT_FALSE(shown("placeOrder"));
    EXPECT_FALSE(shown("addLanguage"));
    // An opened event states its CPR requirement as a sentence in place of the two switches.
    EXPECT_TRUE(client.run.h.shows("CPR Certified is NOT Required"));
    EXPECT_FALSE(client.run.h.shows("No         Yes"));
    EXPECT_FALSE(shown("cprNo"));
    // Of each group of switches just the event's own value remains: attire 4 is `attireProvided`,
    // job type 2 is `jobEvent`.
    EXPECT_TRUE(shown("attireProvided"));
    EXPECT_FALSE(shown("attirePolo"));
    EXPECT_TRUE(shown("jobEvent"));
    EXPECT_FALSE(shown("jobAccess"));
    EXPECT_TRUE(shown("genderMale"));
    EXPECT_FALSE(shown("genderEither"));
    // 2 agents × 4 hours × 35 is 280.
    EXPECT_TRUE(client.run.h.shows("Total $280"));
    // The next row opens its event from the list again. The extra second afterwards lets the list
    // settle before the next fade begins.
    client.tapId("back", 1000);
    EXPECT_EQ(client.run.scene(), "showevents");
    client.run.step(1000);
  }
}

TEST_F(EventSetupTest, AnOpenedGuardEventIsLaidOutTopToBottomInItsScrollView) {
  // A pending GUARD event for two agents, opened from the list.
  json entry = event("e1", kNow + 90000);
  entry["diff"] = 90000;
  client.run.session().myEventData = eventList(json::array({entry}));
  setup().update({{"objectId", "e1"}, {"guardType", 1}, {"cost", 35}, {"numagents", 2}, {"numhours", 4},
                  {"lang", {"English", "Spanish"}}, {"attire", 3}, {"jobType", 2}, {"cpr", "Yes"},
                  {"gender", "Male"}, {"comments", "Side door"},
                  {"time", {{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}},
                  {"address", {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                               {"region", "CA"}, {"postalCode", "90012"}}}});
  client.run.session().updateMode = 1;
  client.run.session().updateEvent = 1;
  go();
  sim::Driver& d = client.run.h.driver();
  // The title is made of separate one-letter texts, so its nine different letters are looked up
  // one by one.
  for (const char* letter : {"E", "V", "N", "T", "D", "A", "I", "L", "S"}) EXPECT_TRUE(d.findText(letter)) << letter;
  const auto scroll = d.findId("eventDetails");
  ASSERT_TRUE(scroll);
  // Climbs from the object's parent to the root and looks for the scroll view on the way. A
  // missing object gives false and does not crash.
  const auto inScroll = [&](const engine::DisplayPtr& object) {
    for (const engine::DisplayObject* up = object ? object->parent() : nullptr; up != nullptr; up = up->parent()) {
      if (up == scroll.get()) return true;
    }
    return false;
  };
  // An image outside the scroll view would stand still while the text moved over it.
  EXPECT_TRUE(inScroll(d.findImage("order_details_list.png"))) << "the background scrolls with the details";

  // The kind's box, with the number and "Agents" at its right.
  const auto box = d.findImage("event_guard_box@2x");
  ASSERT_TRUE(box);
  const auto agents = d.findText("2");
  const auto word = d.findText("Agents");
  ASSERT_TRUE(agents && word);
  EXPECT_GT(agents->contentBounds().center().x, box->contentBounds().center().x);
  EXPECT_GT(word->contentBounds().center().x, box->contentBounds().center().x);
  EXPECT_GT(agents->contentBounds().height(), word->contentBounds().height()) << "large figures";

  // Then, one under the other, each in the scroll view: the kind's name,
  // the two address lines, the date with hours, the CPR sentence, the
  // armed line, the languages (no add button), the gender, attire and
  // assignment of the event only, the notes, the total, the cancel button.
  toButtons();
  // The date line checks several conversions at once: weekday 4 is Wed with Sunday as 1, month 1
  // is Jan, and hour 18 with 30 minutes becomes 6:30 PM, followed by the 4 hours.
  const std::vector<std::pair<std::string, engine::DisplayPtr>> column = {
      {"kind", d.findText("GUARD")},
      {"street", d.findText("200 N Spring St")},
      {"city", d.findText("Los Angeles, CA 90012")},
      {"date", d.findText("Wed Jan 6  6:30 PM ( 4 Hours )")},
      {"cpr", d.findText("CPR Certified is Required")},
      {"armed", d.findText("NOT ARMED")},
      {"languages", d.findText("English, Spanish")},
      {"gender heading", d.findText("GENDER")},
      {"gender", d.findId("genderMale")},
      {"attire heading", d.findText("ATTIRE")},
      {"attire", d.findId("attirePolo")},
      {"assignment heading", d.findText("ASSIGNMENT")},
      {"assignment", d.findId("jobEvent")},
      {"notes", d.findId("comments")},
      {"total", d.findText("Total $280")},
      {"breakdown", d.findText("2 agents × 4 hours × $35/hour")},
      {"cancel", d.findId("cancelEvent")}};
  // Read after the scroll to the end, like the positions in the loop. A value taken before it
  // would be off by the scrolled distance and spoil the comparison.
  double above = box->contentBounds().center().y;
  for (const auto& [what, object] : column) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(object) << client.run.h.dump();
    EXPECT_TRUE(inScroll(object));
    const double y = object->contentBounds().center().y;
    // Strictly greater, so two entries at the same height fail as well. `above` then moves down to
    // the entry just checked.
    EXPECT_GT(y, above);
    above = y;
  }
  for (const char* only : {"genderMale", "attirePolo", "jobEvent"}) {
    EXPECT_NEAR(d.findId(only)->contentBounds().center().x, 160, 0.01) << only << ": the one switch in the middle";
  }
  EXPECT_FALSE(d.findId("addLanguage"));
  EXPECT_FALSE(d.findId("placeOrder"));
  EXPECT_FALSE(d.findText("No         Yes"));
  // These are the choices the event did not take, along with both CPR switches: a read-only event
  // offers nothing to change.
  for (const char* hidden : {"genderFemale", "genderEither", "attireSuit", "attireShirt", "attireProvided",
                             "jobAccess", "jobProperty", "jobPrivate", "cprNo", "cprYes"}) {
    EXPECT_FALSE(d.findId(hidden)) << hidden;
  }
  // The notes: a read-only box of 280 x 60 holding the Client's text.
  const auto notes = d.findId("comments");
  EXPECT_NEAR(notes->contentBounds().width(), 280, 0.01);
  EXPECT_NEAR(notes->contentBounds().height(), 60, 0.01);
  const auto boxes = client.run.h.ui().controlsOf<sim::SimTextBox>();
  // Exactly one box, so index 0 below is certain to be the notes.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(boxes[0]->isEditable());
  EXPECT_EQ(boxes[0]->text(), "Side door");
  EXPECT_TRUE(client.run.h.ui().controlsOf<sim::SimTextField>().empty()) << "no single-line field";
  // Room below the button to scroll it fully into view.
  EXPECT_LE(d.findId("cancelEvent")->contentBounds().yMax, scroll->contentBounds().yMax);
}

// From an hour before the start until half an hour after the end, an
// opened event shows its AGENTS button without any scrolling; before and
// after, its details open at their top.
TEST(EventSetupAgents, AroundItsHoursAnOpenedEventComesToItsAgents) {
  struct Case {
    const char* name;
    double diff;  // seconds to the start
    const char* status;
    bool toAgents;
  };
  // The hours begin at 3600 seconds before the start, and 59 minutes is 3540. For 4 hours they end
  // at -(14400 + 1800) = -16200: 29 minutes after the end is -16140, still inside, and 31 minutes
  // is -16260, outside. A cancelled event does not come to its agents even while under way.
  const Case cases[] = {
      {"two hours ahead", 2 * 3600, "Pending", false},
      {"59 minutes ahead", 59 * 60, "Pending", true},
      {"under way", -3600, "Pending", true},
      {"ended 29 minutes ago", -(4 * 3600 + 29 * 60), "Completed", true},
      {"ended 31 minutes ago", -(4 * 3600 + 31 * 60), "Completed", false},
      {"cancelled, under way", -3600, "Cancelled", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientRun client;
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
    client.run.session().guard_questions = questions();
    // The start time and `diff` describe the same moment, so the outcome does not depend on which
    // of them the screen reads.
    json entry = event("e1", kNow + static_cast<std::int64_t>(c.diff), {{"status", c.status}});
    entry["diff"] = c.diff;
    entry["eventLength"] = 4;
    client.run.session().myEventData = eventList(json::array({entry}));
    client.run.session().setup_Event.update(
        {{"objectId", "e1"}, {"guardType", 1}, {"cost", 35}, {"numagents", 2}, {"numhours", 4}});
    client.run.session().updateMode = 1;
    client.run.session().updateEvent = 1;
    client.run.app->qx().FadeOut(400, "eventsetup");
    // Longer than the step used elsewhere in this file, to leave time after the fade for the
    // details to reach their resting position.
    client.run.step(2500);
    ASSERT_EQ(client.run.scene(), "eventsetup");
    const auto button = client.run.h.driver().findId("agents");
    // The button must exist in all the cases, also where the details open at their top; what
    // differs is whether it can be seen.
    ASSERT_TRUE(button);
    const port::Rect bounds = button->contentBounds();
    const qx::QX& kit = client.run.app->qx();
    // The whole button has to lie between the screen's edges; one that is cut off counts as not
    // shown.
    EXPECT_EQ(bounds.yMin >= kit.ScreenTop && bounds.yMax <= kit.ScreenBottom, c.toAgents);
  }
}

TEST_F(EventSetupTest, ACardlessOrderAsksForACardAndCallsNothing) {
  // "none" is the stored value for a Client without a card, so it is the text that counts here and
  // not a missing field.
  client.run.session().myData["stripecard"] = "none";
  openNew(1, 35, 1, 3);
  // Counted after the details have opened, so calls made by the list or while opening do not
  // matter. No call of any kind may be added by the order.
  const int before = static_cast<int>(client.run.fake().calls().size());
  toButtons();
  client.tapId("placeOrder", 10);
  ASSERT_TRUE(client.alertOpen("Setup Error"));
  EXPECT_EQ(client.alert()->spec.message, "You have no payment source setup, please add a credit card.");
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"Cancel", "Add Card"}));
  EXPECT_EQ(static_cast<int>(client.run.fake().calls().size()), before);
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("Cancel"));
  client.run.step(10);
  // Cancel must leave nothing over the details, neither a card form nor the wait overlay.
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
}

// The order is a chain: createEvent gives the id, getClosestGuards uses it to find guards, and
// ordercreated confirms it. Each link is checked for its parameters and for not starting before
// the one ahead of it has been answered.
TEST_F(EventSetupTest, AnArmedOrderRunsItsThreeCallsInTurnAndEndsOnTheReloadedList) {
  withCard();
  // Kind 3 is the armed one. 2 agents × 4 hours × 75 makes the total of 600 that the last call
  // must carry.
  openNew(3, 75, 2, 4, {{"cpr", "No"}, {"lang", {"English", "Spanish"}}});
  toButtons();
  client.tapId("placeOrder", 10);
  EXPECT_EQ(client.waitText(), "Creating Event ...");
  const auto* create = client.run.fake().last("callFunction:createEvent");
  ASSERT_NE(create, nullptr);
  const json& record = create->params;
  EXPECT_EQ(record["client"], (json{{"__type", "Pointer"}, {"className", "_User"}, {"objectId", "c1"}}));
  // 6 January 2027, 18:30 in Los Angeles.
  EXPECT_EQ(record["eventSeconds"], 1'799'289'000);
  // The same moment as a date: 18:30 in Los Angeles is 02:30 UTC on the following day. The chosen
  // time holds no year, so 2027 comes from the device's clock.
  EXPECT_EQ(record["eventDate"], (json{{"__type", "Date"}, {"iso", "2027-01-07T02:30:00.000Z"}}));
  EXPECT_EQ(record["eventLength"], 4);
  EXPECT_EQ(record["numGuards"], 2);
  EXPECT_EQ(record["guardType"], 3);
  EXPECT_EQ(record["location"], (json{{"__type", "GeoPoint"}, {"latitude", 34.0537}, {"longitude", -118.2428}}));
  EXPECT_EQ(record["streetDetail"], "200");
  EXPECT_EQ(record["regionDetail"], "LA County");
  // The place's name, "City Hall", is part of the address in the session but does not go into the
  // record.
  EXPECT_FALSE(record.contains("name"));
  EXPECT_EQ(record["baseCost"], 75);
  EXPECT_EQ(record["CPR"], "No");
  EXPECT_EQ(record["status"], "Pending");
  EXPECT_EQ(record["clientNotes"], "");
  EXPECT_EQ(client.run.fake().count("callFunction:getClosestGuards"), 0) << "strictly one after the other";

  ASSERT_TRUE(client.run.fake().answerFunction("createEvent", {{"objectId", "new1"}}));
  client.run.step(10);
  const auto* closest = client.run.fake().last("callFunction:getClosestGuards");
  ASSERT_NE(closest, nullptr);
  // The id comes from the answer to createEvent, wrapped in a pointer.
  EXPECT_EQ(closest->params["eventid"], (json{{"__type", "Pointer"}, {"className", "ClientEvent"}, {"objectId", "new1"}}));
  // "No" is sent as an empty string here, although the record itself keeps "No"; a "Yes" goes
  // through unchanged, as the guard order's test shows.
  EXPECT_EQ(closest->params["eventCPR"], "");
  // This parameter carries the kind, 3, and not the event's jobType, which is 2 here. The two
  // differ in this order, so a mix-up would be seen.
  EXPECT_EQ(closest->params["eventJobType"], 3);
  EXPECT_EQ(closest->params["eventLang"], (json{"English", "Spanish"}));
  EXPECT_EQ(closest->params["eventGender"], "either");
  EXPECT_EQ(client.run.fake().count("callFunction:ordercreated"), 0);

  // A failed step is repeated alone: no second event.
  ASSERT_TRUE(client.run.fake().failOffline("callFunction:getClosestGuards"));
  client.run.step(10);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(10);
  // The event already exists at this point. RETRY must resume at the failed step, since starting
  // over would create it a second time.
  EXPECT_EQ(client.run.fake().count("callFunction:createEvent"), 1);
  ASSERT_TRUE(client.run.fake().answerFunction("getClosestGuards", "ok"));
  client.run.step(10);

  const auto* order = client.run.fake().last("callFunction:ordercreated");
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->params["confirm"], "new1");
  // The date as the details show it, but without the hours, which have a field of their own.
  EXPECT_EQ(order->params["eventdate"], "Wed Jan 6  6:30 PM");
  // The two address lines are joined by an HTML line break.
  EXPECT_EQ(order->params["address"], "200 N Spring St<br>Los Angeles, CA 90012");
  // YES or NO follows from the kind: 3 gives YES, and a guard order of kind 1 gives NO.
  EXPECT_EQ(order->params["armed"], "YES");
  EXPECT_EQ(order->params["totalcost"], 600);
  EXPECT_EQ(order->params["rate"], 75);
  EXPECT_EQ(order->params["hours"], 4);
  EXPECT_EQ(order->params["numguards"], 2);
  EXPECT_EQ(order->params["cpr"], "No");
  EXPECT_EQ(order->params["attire"], 1);
  EXPECT_EQ(order->params["info"], "");
  EXPECT_EQ(order->params["guardtype"], 3);
  EXPECT_EQ(order->params["email"], "ann@example.test");
  ASSERT_TRUE(client.run.fake().answerFunction("ordercreated", "ok"));
  client.run.step(1000);
  EXPECT_EQ(client.run.scene(), "showevents");
  // The session's list does not hold the new event yet, so returning has to fetch it and not
  // redraw from memory as a cancellation does.
  EXPECT_TRUE(client.run.fake().isPending("callFunction:getEvents")) << "the list is fetched anew";
}

TEST_F(EventSetupTest, AGuardOrderSendsNotArmedAndAFailedCreateLeavesTheClientOnTheDetails) {
  withCard();
  openNew(1, 35, 1, 3);
  toButtons();
  client.tapId("placeOrder", 10);
  // Code 119 marks an answer from the service, so the failure counts as a refusal and not as a
  // lost connection.
  ASSERT_TRUE(client.run.fake().fail("callFunction:createEvent", "Add a payment card before placing an order.", 119));
  client.run.step(10);
  EXPECT_EQ(client.waitText(), "") << "no Client is left under the wait overlay";
  // The service's refusal is told as it is, with no RETRY: asking again
  // would be refused again.
  ASSERT_TRUE(client.alertOpen("Order Error"));
  EXPECT_EQ(client.alert()->spec.message, "Add a payment card before placing an order.");
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  EXPECT_EQ(client.run.scene(), "eventsetup");
  toButtons();
  // The refusal must leave the screen ready for another order: a second press starts the chain
  // from createEvent again.
  client.tapId("placeOrder", 10);
  ASSERT_TRUE(client.run.fake().answerFunction("createEvent", {{"objectId", "new2"}}));
  client.run.step(10);
  EXPECT_EQ(client.run.fake().last("callFunction:getClosestGuards")->params["eventCPR"], "Yes");
  ASSERT_TRUE(client.run.fake().answerFunction("getClosestGuards", "ok"));
  client.run.step(10);
  EXPECT_EQ(client.run.fake().last("callFunction:ordercreated")->params["armed"], "NO");
}

// The key lets one attempt be recognised when it is sent more than once. The test follows it
// through three lost answers, two ways of giving up and a fresh press, comparing whole records so
// that no other field can change unnoticed.
TEST_F(EventSetupTest, ALostCreateAnswerIsRetriedWithTheSameKeyAndANewOrderGetsANewKey) {
  withCard();
  openNew(2, 55, 2, 4, {{"comments", "Gate B"}});
  toButtons();
  // The same object is kept through the whole test, since the details are not left and its opacity
  // is followed while orders start and stop.
  const auto comments = client.run.h.driver().findId("comments", {.includeHidden = true});
  ASSERT_TRUE(comments);
  client.tapId("placeOrder", 10);
  // Copied out, because later calls are compared with this first record.
  const json first = client.run.fake().last("callFunction:createEvent")->params;
  const std::string key = first.value("orderKey", "");
  EXPECT_EQ(key.size(), 24u);
  // 24 characters from the URL-safe base64 alphabet; a single other character would make the
  // search return a position.
  EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  // The box is dimmed to a quarter for as long as the order runs, and has to be opaque again when
  // it is given up.
  EXPECT_EQ(comments->alpha(), 0.25);

  // The request may have reached the server with its answer lost: each of
  // these RETRYs the very same record, key and all.
  for (const char* lost : {"Could not reach the server (timeout).", "Could not reach the server (no connection).",
                           "The server's answer could not be read (HTTP 200)."}) {
    SCOPED_TRACE(lost);
    ASSERT_TRUE(client.run.fake().fail("callFunction:createEvent", lost));
    client.run.step(10);
    ASSERT_TRUE(client.alertOpen("Connection Error"));
    EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
    // The count shows that RETRY really sent a new call; without it, the comparison below would
    // pass on the old one.
    const int sent = client.run.fake().count("callFunction:createEvent");
    ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
    client.run.step(10);
    ASSERT_EQ(client.run.fake().count("callFunction:createEvent"), sent + 1);
    EXPECT_EQ(client.run.fake().last("callFunction:createEvent")->params, first);
    EXPECT_EQ(client.waitText(), "Creating Event ...");
  }

  // CANCEL, or the alert taken away (a suspend): back on the details,
  // usable, the box opaque.
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "CANCEL" : "suspend");
    if (!cancel) {
      toButtons();
      client.tapId("placeOrder", 10);
    }
    ASSERT_TRUE(client.run.fake().failOffline("callFunction:createEvent"));
    client.run.step(10);
    ASSERT_TRUE(client.alertOpen("Connection Error"));
    if (cancel) {
      ASSERT_TRUE(client.run.h.driver().pressAlertButton("CANCEL"));
    } else {
      client.run.h.device().deliver(port::LifecycleEvent::Suspend);
    }
    client.run.step(10);
    EXPECT_TRUE(client.run.h.ui().openAlerts().empty());
    EXPECT_EQ(client.waitText(), "");
    EXPECT_EQ(client.run.scene(), "eventsetup");
    // Whichever way the order was given up, the box is opaque again and the chain has not moved on
    // to the guards.
    EXPECT_EQ(comments->alpha(), 1);
    EXPECT_EQ(client.run.fake().count("callFunction:getClosestGuards"), 0);
  }

  // The next press of place-order is a new attempt with a key of its own.
  toButtons();
  client.tapId("placeOrder", 10);
  const json second = client.run.fake().last("callFunction:createEvent")->params;
  EXPECT_NE(second.value("orderKey", ""), key);
  EXPECT_EQ(second.value("orderKey", "").size(), 24u);
  // With the first key put in place of its own, the second record must equal the first, so the key
  // is all that differs.
  json same = second;
  same["orderKey"] = key;
  EXPECT_EQ(same, first) << "the record is otherwise the same";
  ASSERT_TRUE(client.run.fake().answerFunction("createEvent", {{"objectId", "new1"}}));
  client.run.step(10);
  EXPECT_EQ(client.run.fake().last("callFunction:getClosestGuards")->params["eventid"]["objectId"], "new1");
}

TEST_F(EventSetupTest, CancellingMarksTheEventAndRedrawsTheListFromMemory) {
  withCard();
  // The rule as the backend's configuration words it.
  client.run.session().app_config["cancellationPolicy"] =
      "Free until 24 hours before the start. From 24 to 6 hours before, a fee of one hour at the booked rate for "
      "each booked agent. Within 6 hours of the start an event can no longer be cancelled.";
  // 90000 seconds are 25 hours, well over the 6-hour limit, so the cancel button is there.
  json entry = event("e1", kNow + 90000);
  entry["diff"] = 90000;
  client.run.session().myEventData = eventList(json::array({entry}));
  setup().update({{"objectId", "e1"}, {"cost", 35}, {"numagents", 2}, {"numhours", 4}});
  client.run.session().updateMode = 1;
  client.run.session().updateEvent = 1;
  go();
  toButtons();
  client.tapId("cancelEvent", 10);
  ASSERT_TRUE(client.alertOpen("Cancel Event"));
  // The policy is taken word for word from the configuration and follows the question after a
  // blank line.
  EXPECT_EQ(client.alert()->spec.message,
            "Are you sure you want to cancel this event?\n\nFree until 24 hours before the start. From 24 to 6 hours "
            "before, a fee of one hour at the booked rate for each booked agent. Within 6 hours of the start an event "
            "can no longer be cancelled.");
  // NO first, the default that Return presses: it keeps the event.
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"NO", "YES"}));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("NO"));
  client.run.step(10);
  // NO sends nothing at all, and the button remains usable for the second try.
  EXPECT_EQ(client.run.fake().count("saveObject"), 0);
  client.tapId("cancelEvent", 10);
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("YES"));
  client.run.step(10);
  EXPECT_EQ(client.waitText(), "Cancelling Event");
  const auto* save = client.run.fake().last("saveObject");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->target, "ClientEvent");
  EXPECT_EQ(save->objectId, "e1");
  // Just the status is saved; sending the whole event could overwrite fields that changed on the
  // server in the meantime.
  EXPECT_EQ(save->params, (json{{"status", "Cancelled"}}));
  ASSERT_TRUE(client.run.fake().answer("saveObject", json::object()));
  client.run.step(10);
  // Sent once the save has been answered, so the service hears of the cancellation after the event
  // is marked.
  const auto* cancel = client.run.fake().last("callFunction:clientcancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->params, (json{{"eventID", {{"__type", "Pointer"}, {"className", "ClientEvent"}, {"objectId", "e1"}}},
                                  {"email", "ann@example.test"}}));
  // Taken before the last answer, so a fetch started by returning to the list would show as a
  // higher count.
  const int fetches = client.run.fake().count("callFunction:getEvents");
  ASSERT_TRUE(client.run.fake().answerFunction("clientcancel", "ok"));
  client.run.step(1500);
  EXPECT_EQ(client.run.scene(), "showevents");
  // Back to the mode of a new event, so the next order is not treated as the event just cancelled.
  EXPECT_EQ(client.run.session().updateMode, 0);
  // The entry in memory is changed as well, because the list is redrawn from it without asking the
  // server.
  EXPECT_EQ(client.run.session().myEventData[0]["status"], "Cancelled");
  EXPECT_TRUE(client.run.h.shows("CANCELLED"));
  EXPECT_EQ(client.run.fake().count("callFunction:getEvents"), fetches) << "no new fetch";
}

}  // namespace

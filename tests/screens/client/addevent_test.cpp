// The new-event form and the date picker: the kinds with their rates,
// attire and feature switches, the agents slider, the set-options checks in
// their order, the 6-hour rule in both places, the address's zone asked of
// the backend, the service-area test with its silent retry, the out-of-area
// flag, and the date handed back.

#include <gtest/gtest.h>

#include "core/booking_sliders.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::eventList;
using nlohmann::json;

// The address as the session stores it. It has no zone of its own: that is kept beside it in
// timeZoneName, and the form has to ask for it.
const json kAddress = {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                       {"region", "CA"},        {"postalCode", "90012"},   {"latitude", 34.0537},
                       {"longitude", -118.2428}};

struct AddEventTest : ::testing::Test {
  // Every test starts on the form, reached from an empty events list the way a user would reach
  // it. The assertion stops a test whose form never opened.
  void SetUp() override {
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
    client.tapId("newEvent");
    ASSERT_EQ(client.run.scene(), "addevent");
  }
  // Valid only while the form is the current scene; on any other one the reference cast throws
  // std::bad_cast.
  screens::AddEvent& form() { return dynamic_cast<screens::AddEvent&>(*client.run.h.scenes().current()); }
  // The session's live record, not a copy. Writing to it does not redraw the form, so tests that
  // need the labels to follow call gotAddress() or enter the scene again.
  json& setup() { return client.run.session().setup_Event; }
  // A complete form: a start `hoursAhead` from now (5 January, 12:00), an
  // address with its zone.
  void complete(int minutesAhead = 24 * 60) {
    // Counts minutes from midnight of the 5th, with the argument given in minutes. The default
    // 1440 makes 2160, which is day 5 + 1 = 6 at 12:00; 5 * 60 + 59 makes 1079, which is 17:59 on
    // the 5th.
    const int minutes = 12 * 60 + minutesAhead;
    // The weekday stays 3, Tuesday, even when the day moves on, so labels built from this record
    // read "Tue Jan 6".
    setup()["time"] = {{"weekday", 3}, {"month", 1}, {"day", 5 + minutes / (24 * 60)},
                       {"hour", minutes % (24 * 60) / 60}, {"minutes", minutes % 60}};
    setup()["setuptime"] = 1;
    setup()["address"] = kAddress;
    setup()["setupaddress"] = 1;
    setup()["timeZoneName"] = "America/Los_Angeles";
  }
  void press() { client.tapId("setOptions", 10); }
  std::string label(const char* id) {
    auto* button = dynamic_cast<engine::Button*>(client.run.h.findId(id).get());
    return button != nullptr && button->label() ? button->label()->text() : "<none>";
  }
  ClientRun client;
};

TEST_F(AddEventTest, SetOptionsChecksInOrder) {
  struct Row {
    const char* what;
    std::function<void(AddEventTest&)> prepare;
    const char* title;
    const char* text;
  };
  // The first two rows each break more than one rule, and the alert shows which check comes first:
  // the date before the address, and the 6-hour rule before the address too.
  const Row rows[] = {
      {"nothing set: the date first", [](AddEventTest&) {}, "Setup Event",
       "You need to set up a time and date for your event"},
      {"a start too soon, no address", [](AddEventTest& t) {
         t.complete(5 * 60 + 59);
         t.setup()["setupaddress"] = 0;
       }, "Set Time and Date", "Events can only be setup at least 6 hours in advance"},
      {"no address", [](AddEventTest& t) {
         t.complete();
         t.setup()["setupaddress"] = 0;
       }, "Setup Event", "You need to set up an address for your event"},
      {"no agents", [](AddEventTest& t) {
         t.complete();
         t.setup()["numagents"] = 0;
       }, "Setup Event", "You need to set up the number of guards for your event"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows share one form, so each starts from the same unset state and prepare() fills in
    // only what it needs.
    setup()["setuptime"] = 0;
    setup()["setupaddress"] = 0;
    setup()["numagents"] = 1;
    row.prepare(*this);
    press();
    ASSERT_TRUE(client.alertOpen(row.title));
    EXPECT_EQ(client.alert()->spec.message, row.text);
    EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
    // A form that fails these checks never gets as far as the service-area question.
    EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 0);
    // The alert has to be closed before the next row, or that row would find this one still open.
    ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
    client.run.step();
  }
}

TEST_F(AddEventTest, ExactlySixHoursAheadPassesAndAsksTheBackend) {
  complete(6 * 60);
  // Opening the form has already moved the clock past 12:00. Setting it back makes 18:00 exactly
  // six hours away; without this the start would fall just short and be refused.
  client.run.h.device().setWallClock(client_testing::kNow);
  press();
  EXPECT_EQ(client.alert(), nullptr);
  EXPECT_EQ(client.waitText(), "   Checking Address...");
  ASSERT_NE(client.run.fake().last("callFunction:testgeo"), nullptr);
  // The whole parameter object is compared, so the call carries the location and nothing else.
  EXPECT_EQ(client.run.fake().last("callFunction:testgeo")->params,
            (json{{"eventLocation", {{"__type", "GeoPoint"}, {"latitude", 34.0537}, {"longitude", -118.2428}}}}));
  ASSERT_TRUE(client.run.fake().answerFunction("testgeo", "inside"));
  // The answer starts a fade to the next screen. After 100 ms it is still running and the wait
  // text must be up; 400 ms more brings the change, and the new screen clears the text.
  client.run.step(100);
  EXPECT_EQ(client.waitText(), "   Checking Address...") << "it stays up through the curtain";
  client.run.step(400);
  EXPECT_EQ(client.run.scene(), "eventsetup");
  EXPECT_EQ(client.waitText(), "") << "the details take it away";
}

TEST_F(AddEventTest, OneFailedTestIsRetriedSilentlyTheSecondShowsRetry) {
  complete();
  press();
  ASSERT_TRUE(client.run.fake().fail("callFunction:testgeo", "offline"));
  client.run.step();
  EXPECT_EQ(client.alert(), nullptr) << "the first failure says nothing";
  // The count of 2 shows that the repeat was sent by the form itself, with no button pressed.
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 2);
  ASSERT_TRUE(client.run.fake().fail("callFunction:testgeo", "offline"));
  client.run.step();
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  EXPECT_EQ(client.alert()->spec.message, "Network error, please check you Internet connection and Retry");
  EXPECT_EQ(client.waitText(), "   Checking Address...");
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step();
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 3);
  // After RETRY a single failure is enough for the alert, since the one silent repeat has been
  // used up.
  ASSERT_TRUE(client.run.fake().fail("callFunction:testgeo", "offline"));
  client.run.step();
  EXPECT_TRUE(client.alertOpen("Connection Error")) << "the counter is not reset by RETRY";
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step();
  ASSERT_TRUE(client.run.fake().answerFunction("testgeo", "inside"));
  client.run.step(500);
  EXPECT_EQ(client.run.scene(), "eventsetup");
}

TEST_F(AddEventTest, CancelAfterAFailedCheckLeavesTheFormUsable) {
  complete();
  press();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(client.run.fake().fail("callFunction:testgeo", "offline"));
    client.run.step();
  }
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("CANCEL"));
  client.run.step();
  EXPECT_EQ(client.alert(), nullptr);
  EXPECT_EQ(client.waitText(), "");
  EXPECT_EQ(client.run.scene(), "addevent");
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 2) << "CANCEL sends nothing";
  // The form must take a new press after CANCEL, so neither the wait overlay nor a pending check
  // may still be holding it.
  press();
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 3) << "set-options asks again";
}

TEST_F(AddEventTest, OutsideIsAskedOnceUntilANewAddress) {
  complete();
  press();
  // One failure first, so the "outside" answer arrives on the silent repeat. That is why the count
  // below is 2 rather than 1.
  ASSERT_TRUE(client.run.fake().fail("callFunction:testgeo", "offline"));
  client.run.step();
  ASSERT_TRUE(client.run.fake().answerFunction("testgeo", "outside"));
  client.run.step(600);
  EXPECT_EQ(client.run.h.driver().overlayName(), "outside");
  EXPECT_EQ(client.waitText(), "");
  EXPECT_TRUE(form().outOfArea());
  client.run.h.scenes().hideOverlay();
  client.run.step(600);

  // The flag set by the first answer is enough to bring the overlay back at once, without another
  // call.
  press();
  client.run.step(600);
  EXPECT_EQ(client.run.h.driver().overlayName(), "outside");
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 2) << "no new question";
  client.run.h.scenes().hideOverlay();
  client.run.step(600);

  setup()["address"] = {{"street", "Main St"}, {"city", "Santa Monica"}, {"region", "CA"}, {"postalCode", "90401"},
                        {"latitude", 34.01}, {"longitude", -118.49}};
  // The address was written straight into the session, so the form has to be told. This drops the
  // out-of-area flag, redraws the address and asks for the new zone.
  form().gotAddress();
  EXPECT_EQ(label("addressBox"), "Main St, Santa Monica, CA 90401") << "without a house number";
  // With the zone still unknown, the press below would wait for it before asking about the service
  // area.
  ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "America/Los_Angeles"}}));
  client.run.step(10);
  press();
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 3);
}

TEST_F(AddEventTest, AChosenAddressBringsItsZone) {
  complete();
  setup()["numagents"] = 1;
  setup()["numhours"] = 4;
  form().gotAddress();
  // Cleared before the answer comes, so the old zone cannot be used with the new address in the
  // meantime.
  EXPECT_TRUE(setup()["timeZoneName"].is_null()) << "the last address's zone is gone";
  const json location = {{"__type", "GeoPoint"}, {"latitude", 34.0537}, {"longitude", -118.2428}};
  const auto* ask = client.run.fake().last("callFunction:placeZone");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->params, (json{{"location", location}}));
  EXPECT_EQ(client.waitText(), "") << "asked in the background";
  ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "America/New_York"}}));
  client.run.step(10);
  EXPECT_EQ(setup()["timeZoneName"], "America/New_York");
  // 12:00 on the 6th in New York, named on a device in Los Angeles.
  EXPECT_EQ(label("dateBox"), "Tue Jan 6  12:00 PM EST ( 4 Hours )");

  // An answer for an address since replaced is dropped; a failed one, or one
  // that names no zone the device knows, leaves the zone unknown, and no alert.
  form().gotAddress();
  // The question already sent was for the old latitude. Changing it now makes the address differ
  // from the one asked about, so the Chicago answer no longer applies.
  setup()["address"]["latitude"] = 40.7;
  ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "America/Chicago"}}));
  form().gotAddress();
  ASSERT_TRUE(client.run.fake().fail("callFunction:placeZone", "offline"));
  form().gotAddress();
  ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "Mars/Olympus"}}));
  client.run.step(10);
  EXPECT_TRUE(setup()["timeZoneName"].is_null());
  EXPECT_EQ(client.alert(), nullptr);
  EXPECT_EQ(label("dateBox"), "Tue Jan 6  12:00 PM ( 4 Hours )");
}

TEST_F(AddEventTest, SetOptionsAsksForAnUnknownZoneWithRetry) {
  // 8:00 PM on the 5th. Whether that is far enough ahead depends on the zone, which is what the
  // two answers in this test vary.
  complete(8 * 60);
  setup()["numagents"] = 1;
  setup()["timeZoneName"] = nullptr;
  press();
  EXPECT_EQ(client.waitText(), "   Checking Address...");
  // The service area is asked about only after the zone is known and the start has passed the
  // 6-hour rule in that zone.
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 0) << "the zone first";
  ASSERT_TRUE(client.run.fake().fail("callFunction:placeZone", "offline"));
  client.run.step(10);
  EXPECT_EQ(client.alert(), nullptr) << "one silent retry";
  ASSERT_TRUE(client.run.fake().fail("callFunction:placeZone", "offline"));
  client.run.step(10);
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(10);
  EXPECT_EQ(client.run.fake().count("callFunction:placeZone"), 3);
  // Tokyo: 8:00 PM on the 5th there was 11:00 UTC, before now.
  ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "Asia/Tokyo"}}));
  client.run.step(10);
  ASSERT_TRUE(client.alertOpen("Set Time and Date"));
  EXPECT_EQ(client.waitText(), "");
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 0);

  // In Los Angeles the same wheels are 8 hours ahead: on to the service area.
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  // Tokyo is now stored as the zone. Clearing it makes the next press ask again.
  setup()["timeZoneName"] = nullptr;
  press();
  ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "America/Los_Angeles"}}));
  client.run.step(10);
  EXPECT_EQ(client.run.fake().count("callFunction:testgeo"), 1);
  EXPECT_EQ(client.waitText(), "   Checking Address...");
}

TEST_F(AddEventTest, KindsSetRateAttireAndAvailability) {
  // Set after the form has opened, so the taps below show that the switches are read when a kind
  // is chosen.
  client.run.session().app_newconfig = {{"guard", true}, {"exec", false}, {"armed", true}};
  EXPECT_TRUE(client.run.h.shows("$35/hour"));
  client.tapId("kindEXECUTIVE");
  EXPECT_EQ(setup()["guardType"], 2);
  EXPECT_EQ(setup()["attire"], 1);
  EXPECT_EQ(setup()["cost"], 55);
  // A kind that is switched off is still selected, with its attire and cost stored, but the button
  // and the rate give way to the "unavailable" image, so the form cannot be sent on.
  EXPECT_EQ(client.run.h.driver().findId("setOptions"), nullptr) << "unavailable";
  EXPECT_FALSE(client.run.h.shows("$55/hour"));
  EXPECT_NE(client.run.h.driver().findImage("currently_unavailable@2x"), nullptr);
  client.tapId("kindGUARD");
  EXPECT_EQ(setup()["attire"], 3);
  EXPECT_EQ(setup()["cost"], 35);
  EXPECT_NE(client.run.h.driver().findId("setOptions"), nullptr);
  EXPECT_EQ(client.run.h.driver().findImage("currently_unavailable@2x"), nullptr);
  client.tapId("kindARMED");
  EXPECT_TRUE(client.run.h.shows("$65/hour"));
  EXPECT_EQ(setup()["attire"], 1);

  // Entering again with ARMED chosen leaves the attire alone.
  setup()["attire"] = 4;
  client.run.app->qx().FadeOut(400, "showevents");
  client.run.step(1500);
  // Written again while the events screen is up, so the form finds exactly these values on entry.
  // Tapping ARMED sets attire 1, so a 4 that survives shows that entering does not act like a tap.
  setup()["guardType"] = 3;
  setup()["attire"] = 4;
  client.run.app->qx().FadeOut(400, "addevent");
  client.run.step(1500);
  ASSERT_EQ(client.run.scene(), "addevent");
  EXPECT_TRUE(client.run.h.shows("$65/hour"));
  EXPECT_EQ(setup()["attire"], 4);
  EXPECT_EQ(setup()["cost"], 65);
}

TEST_F(AddEventTest, TheAgentsSliderSetsTheCount) {
  auto slider = std::dynamic_pointer_cast<engine::Slider>(client.run.h.findId("agentsSlider"));
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_TRUE(client.run.h.shows("AGENT"));
  // A drag of 400 is longer than the 320-unit screen is wide, so the handle runs into its end
  // whatever the track's length. The ends give 20 agents at 100 and 1 at 0, never none.
  client.run.h.driver().drag(*slider->handle(), 400, 0);
  client.run.step();
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(setup()["numagents"], 20);
  EXPECT_TRUE(client.run.h.shows("20"));
  EXPECT_TRUE(client.run.h.shows("AGENTS"));
  // shows() compares whole texts: "AGENTS" on the screen does not count as "AGENT", so the two
  // checks tell singular from plural.
  EXPECT_FALSE(client.run.h.shows("AGENT"));
  client.run.h.driver().drag(*slider->handle(), -400, 0);
  client.run.step();
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(setup()["numagents"], 1);
  EXPECT_TRUE(client.run.h.shows("AGENT"));
  EXPECT_FALSE(client.run.h.shows("AGENTS"));
}

TEST_F(AddEventTest, TheDatePickerHandsItsChoiceBack) {
  client.tapId("dateBox");
  ASSERT_EQ(client.run.h.driver().overlayName(), "setdate");
  // Opening the picker already writes its first choice into the date box, before "done" is tapped.
  EXPECT_EQ(label("dateBox"), "Tue Jan 5  6:00 PM") << "the first day at 6:00 PM";
  auto slider = std::dynamic_pointer_cast<engine::Slider>(client.run.h.findId("hoursSlider"));
  ASSERT_TRUE(slider);
  const port::Rect track = slider->contentBounds();
  client.run.h.driver().tapAt({track.xMin + track.width() * 0.45, track.center().y});
  client.run.step();
  // The expected hours come from the slider's real value, so the test does not depend on where
  // exactly a tap at 45 percent of the track lands.
  const std::string hours = std::to_string(core::hoursOfSlider(slider->value()));
  EXPECT_TRUE(client.run.h.shows(hours));

  // The steps so far have moved the clock on, and 6:00 PM would be a little less than six hours
  // away. Setting it back tests the limit itself, which is allowed.
  client.run.h.device().setWallClock(client_testing::kNow);
  client.tapId("done");
  EXPECT_EQ(client.alert(), nullptr) << "exactly 6 hours ahead";
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  // Hours are stored on a 24-hour clock, and weekdays count from Sunday as 1, so Tuesday is 3.
  EXPECT_EQ(setup()["time"], (json{{"weekday", 3}, {"month", 1}, {"day", 5}, {"hour", 18}, {"minutes", 0}}));
  EXPECT_EQ(setup()["setuptime"], 1);
  EXPECT_EQ(setup()["numhours"], std::stoi(hours));
  EXPECT_EQ(label("dateBox"), "Tue Jan 5  6:00 PM  (" + hours + " Hours)");

  // Cancel keeps what was chosen before.
  client.tapId("dateBox");
  client.tapId("cancel");
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  // Opening the picker again must not touch the stored choice; only "done" writes it.
  EXPECT_EQ(setup()["time"]["hour"], 18);
  EXPECT_EQ(label("dateBox"), "Tue Jan 5  6:00 PM  (" + hours + " Hours)");
}

TEST_F(AddEventTest, ThePickerRefusesAStartLessThanSixHoursAway) {
  client.run.step(60'000);  // 12:01: the first day is still today, 6:00 PM is 5 h 59 min away
  client.tapId("dateBox");
  client.tapId("done");
  ASSERT_TRUE(client.alertOpen("Set Tima and Date"));
  EXPECT_EQ(client.alert()->spec.message, "Events can only be setup at least 6 hours in advance");
  // A refused start leaves the picker open for another choice and the session still without a
  // date.
  EXPECT_EQ(client.run.h.driver().overlayName(), "setdate");
  EXPECT_EQ(setup()["setuptime"], 0);

  // Midnight and noon on the wheels read as 12 AM and 12 PM.
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("OK"));
  auto picker = std::dynamic_pointer_cast<engine::PickerWheel>(client.run.h.findId("datePicker"));
  ASSERT_TRUE(picker);
  // Column 1 takes the second day, column 2 the hour 12 and column 4 its first entry, AM. The
  // minutes in column 3 are left alone.
  picker->selectValue(1, 2);
  picker->selectValue(2, 12);
  picker->selectValue(4, 1);
  client.run.step(1000);
  EXPECT_EQ(label("dateBox"), "Wed Jan 6  12:00 AM");
  client.tapId("done");
  // 12 AM is stored as hour 0 of the chosen day, the 6th. That is almost twelve hours ahead, so it
  // passes.
  EXPECT_EQ(setup()["time"], (json{{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 0}, {"minutes", 0}}));
  EXPECT_EQ(label("dateBox"), "Wed Jan 6  12:00 AM  (3 Hours)");
}

TEST_F(AddEventTest, ComingBackShowsTheLongDateLineAndTheAddress) {
  complete();
  setup()["numhours"] = 4;
  setup()["numagents"] = 6;
  // Fading to the scene already showing enters it afresh, and it then reads what complete() put
  // into the session.
  client.run.app->qx().FadeOut(400, "addevent");
  client.run.step(1500);
  // No zone is named here, as the address lies in the device's own zone; the New York address
  // earlier gets "EST".
  EXPECT_EQ(label("dateBox"), "Tue Jan 6  12:00 PM ( 4 Hours )");
  EXPECT_EQ(label("addressBox"), "200 N Spring St, Los Angeles, CA 90012");
  EXPECT_TRUE(client.run.h.shows("6"));
  auto slider = std::dynamic_pointer_cast<engine::Slider>(client.run.h.findId("agentsSlider"));
  ASSERT_TRUE(slider);
  // Compared as a count, since the slider's 0 to 100 holds many positions for only 20 counts.
  EXPECT_EQ(core::agentsOfSlider(slider->value()), 6);
}

}  // namespace

// The list of completed events to rate: which events it lists and how,
// the empty list, the fetch only when asked for, and opening an event.

#include <gtest/gtest.h>

#include "tests/screens/info/ratings_run.hpp"

namespace {

using nlohmann::json;
using ratings_testing::event;
using ratings_testing::eventList;
using ratings_testing::kNow;
using ratings_testing::RatingsRun;

// Drives the rating list through a fresh RatingsRun each time: sign in with a chosen event list,
// move to the screen, step the simulated clock, then read the stage, the session and the calls the
// fake backend logged. signIn clears refresheventdata, so the screen works from the events in
// memory unless a test sets that flag again before opening the screen. A getEvents call then stays
// pending until the test answers or fails it. The ids rate1, rate2 and so on follow an event's
// position in the whole list, not among the rows shown.
constexpr std::int64_t kDay = 86400;

// Five events of every state, each three days before the last; at a place
// three hours ahead of the device (New York against Los Angeles).
json everyState() {
  const char* states[] = {"Pending", "Completed", "Cancelled", "CompletedWithRating", "Completed"};
  json events = json::array();
  for (int i = 0; i < 5; ++i) {
    // With i from 0 to 4 the events lie 3, 6, 9, 12 and 15 days back, so the two Completed ones,
    // e2 and e5, are 6 and 15 days old. The offset of -18000 seconds is five hours behind UTC.
    events.push_back(event("e" + std::to_string(i + 1), kNow - kDay * (3 * i + 3),
                           {{"status", states[i]}, {"timeZone", -18000}, {"timeZoneName", "America/New_York"},
                            {"guardType", i == 4 ? 3 : 1}}));
  }
  return eventList(events);
}

TEST(ShowRating, ListsTheCompletedEventsOnlyAtTheirPlaceFromMemory) {
  RatingsRun app;
  app.signIn(everyState());
  // Values the reset on show must overwrite; without them the checks at the end could also pass on
  // a form that was left untouched.
  app.run.session().setup_Event["numagents"] = 7;
  app.run.session().updateMode = 1;
  app.chooseFromMenu("showrating");

  EXPECT_EQ(app.run.fake().count("callFunction:getEvents"), 0) << "the list in memory";
  EXPECT_TRUE(app.run.h.driver().findId("rate2"));
  EXPECT_TRUE(app.run.h.driver().findId("rate5"));
  for (const char* id : {"rate1", "rate3", "rate4"}) EXPECT_FALSE(app.run.h.driver().findId(id)) << id;
  // 12:00 in Los Angeles 6 and 15 days before 5 January 2027: 3:00 PM at the place.
  EXPECT_TRUE(app.run.h.shows("Dec 30 3:00 PM EST ( 4 Hours )")) << app.run.h.dump();
  EXPECT_TRUE(app.run.h.shows("Dec 21 3:00 PM EST ( 4 Hours )"));
  EXPECT_TRUE(app.showsImage("event_armed_box@2x"));
  // One icon for each of the two rows. Counting them shows that no third event was drawn, not even
  // one without a rate id.
  EXPECT_EQ(app.run.h.driver().findAll([](const engine::DisplayObject& o) { return o.describe() == "rate_icon@2x"; })
                .size(),
            2u);
  for (const char* none : {"COMPLETED", "IN PROGRESS", "CANCELLED"}) EXPECT_FALSE(app.run.h.shows(none)) << none;
  for (const char* none : {"event_icon@2x", "cancelled@2x"}) EXPECT_FALSE(app.showsImage(none)) << none;
  EXPECT_FALSE(app.showsImage("no_new_ratings@2x"));
  app.run.step(100);
  EXPECT_EQ(app.run.h.findId("ratingList")->alpha(), 1);

  // The booking form was reset on show.
  const json& setup = app.run.session().setup_Event;
  EXPECT_EQ(app.run.session().updateMode, 0);
  EXPECT_EQ(setup["numagents"], 1);
  EXPECT_EQ(setup["numhours"], 0);
  EXPECT_EQ(setup["guardType"], 1);
  EXPECT_EQ(setup["cost"], 35);
  EXPECT_EQ(setup["comments"], "");
  EXPECT_EQ(setup["setupaddress"], 0);
  EXPECT_EQ(setup["setuptime"], 0);
}

TEST(ShowRating, WithoutCompletedEventsShowsOnlyItsNotice) {
  for (const json& events :
       {eventList(json::array()),
        eventList({event("e1", kNow + kDay), event("e2", kNow - kDay, {{"status", "Cancelled"}})}),
        // Completed, but no guard worked it: nobody to rate.
        eventList({event("e3", kNow - kDay, {{"status", "Completed"}, {"guardsWorked", 0}})})}) {
    RatingsRun app;
    app.signIn(events);
    // Goes to the screen directly, because chooseFromMenu runs the clock a full second before it
    // returns and the check at 100 milliseconds would come too late.
    app.run.session().list_offset = 0;
    ASSERT_TRUE(app.run.app->gotoScene("showrating"));
    app.run.step(100);
    EXPECT_TRUE(app.showsImage("no_new_ratings@2x")) << "from the screen's creation on";
    app.run.step(1500);
    EXPECT_TRUE(app.showsImage("no_new_ratings@2x"));
    EXPECT_FALSE(app.showsImage("rate_icon@2x"));
  }
}

TEST(ShowRating, FetchesWhenAskedToWithRetryOnFailure) {
  RatingsRun app;
  app.signIn();
  app.run.session().refresheventdata = true;
  app.chooseFromMenu("showrating");
  EXPECT_EQ(app.waitText(), "Loading Events");
  const auto* call = app.run.fake().last("callFunction:getEvents");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->params, (json{{"ownerId", ratings_testing::pointer("_User", "c1")}}));

  ASSERT_TRUE(app.run.fake().fail("callFunction:getEvents", "offline"));
  app.run.step();
  ASSERT_TRUE(app.alertOpen("Connection Error", "Network error, please check you Internet connection and Retry"));
  EXPECT_EQ(app.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  EXPECT_EQ(app.waitText(), "Loading Events") << "the overlay stays behind the alert";
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("RETRY"));
  app.run.step();
  ASSERT_EQ(app.run.fake().count("callFunction:getEvents"), 2);

  // The second argument lies half a second past kNow, yet diff is expected as exactly two days,
  // -172800: the fraction must not show in it.
  ASSERT_TRUE(app.run.fake().answerFunction(
      "getEvents", eventList({event("e1", kNow - 2 * kDay, {{"status", "Completed"}})}, kNow + 0.5)));
  app.run.step(1100);
  EXPECT_FALSE(app.run.session().refresheventdata);
  EXPECT_EQ(app.run.session().myEventData[0]["diff"], -2 * kDay);
  EXPECT_EQ(app.waitText(), "");
  EXPECT_TRUE(app.run.h.driver().findId("rate1"));
  EXPECT_FALSE(app.showsImage("no_new_ratings@2x"));

  // Failing again, CANCEL gives the fetch up: the list in memory stays usable.
  app.run.session().refresheventdata = true;
  app.chooseFromMenu("showrating");
  ASSERT_TRUE(app.run.fake().fail("callFunction:getEvents", "offline"));
  app.run.step();
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("CANCEL"));
  app.run.step(1100);
  // Two calls came from the first visit and one from this visit; CANCEL adds none.
  EXPECT_EQ(app.run.fake().count("callFunction:getEvents"), 3);
  EXPECT_EQ(app.waitText(), "");
  EXPECT_TRUE(app.run.h.driver().findId("rate1"));
}

TEST(ShowRating, ATapOpensTheEventForRatingThroughItsCopy) {
  RatingsRun app;
  app.signIn(eventList(
      {event("e1", kNow + kDay), event("e2", kNow - 3 * kDay, {{"status", "Completed"}, {"numGuards", 3}})}));
  app.chooseFromMenu("showrating");

  // With the drawer open a tap only closes it.
  app.tapId("menu", 600);
  ASSERT_EQ(app.run.session().list_offset, core::kDrawerOffset);
  app.tapId("rate2", 600);
  EXPECT_EQ(app.run.session().list_offset, 0);
  EXPECT_EQ(app.run.scene(), "showrating");
  // Still 0: the first tap was spent on closing the drawer, which is why the same row is tapped
  // again below.
  EXPECT_EQ(app.run.session().updateMode, 0);

  // The copy itself is tested beside it (tests/screens/common/opened_event_test.cpp).
  app.tapId("rate2");
  EXPECT_EQ(app.run.session().updateMode, 1);
  EXPECT_EQ(app.run.session().updateEvent, 2);
  EXPECT_EQ(app.run.session().setup_Event["objectId"], "e2");
  // The count comes from the numGuards of e2; the form as reset on show would hold 1 here.
  EXPECT_EQ(app.run.session().setup_Event["numagents"], 3);
  // The event is already in the session 100 milliseconds after the tap; the extra time is for the
  // change of screen.
  app.run.step(500);
  EXPECT_EQ(app.run.scene(), "rating");
}

}  // namespace

// The rating screen: one row per guard who worked the event with its photo
// and name, none for an event nobody worked, the stars following the
// finger, the check that every row is rated, and the ratings sent one guard
// after the other with a RETRY of the failed one only, a refused one named
// to the Client.

#include <gtest/gtest.h>

#include "screens/info/star_rule.hpp"
#include "tests/screens/info/ratings_run.hpp"

namespace {

using nlohmann::json;
using ratings_testing::event;
using ratings_testing::eventList;
using ratings_testing::guard;
using ratings_testing::kNow;
using ratings_testing::pointer;
using ratings_testing::RatingsRun;

// The span begins 60 units left of the row's centre and ends 140 right of it. Stars are the
// distance from its left end divided by 40 and rounded up: 140 gives 40 / 40 = 1, 140.1 already
// gives 2, and 260.5 gives 160.5 / 40, so 5. Exactly 100 gives 0, the one way to clear a row, and
// outside the span there is no value at all.
TEST(StarRule, RatesByFortyUnitPlacesOverTheTwoHundredUnitSpan) {
  struct Case {
    double x;
    std::optional<int> stars;
  };
  // A row centred on 160, as on a phone: the span runs from 100 to 300.
  const Case cases[] = {{99.9, std::nullopt}, {100, 0}, {100.1, 1}, {140, 1},   {140.1, 2},
                        {180, 2},             {220, 3}, {259, 4},   {260.5, 5}, {300, 5},
                        {300.1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(screens::starsAt(c.x, 160), c.stars) << c.x;
  // With the centre at 100 the span starts at 40, so this is its left end.
  EXPECT_EQ(screens::starsAt(40, 100), 0) << "the span moves with the row";
}

// Each test gets its own fixture and so its own app, with no ratings, calls or downloads left from
// another test.
struct RatingTest : ::testing::Test {
  // A completed event for three agents, opened on the rating screen.
  void open(int agents = 3) {
    // The agents are only the number asked for by the event. How many rows there are is decided
    // later by the list given to answerGuards, which may be shorter.
    app.signIn(eventList({event("e0", kNow + 86400),
                          event("e1", kNow - 86400 * 2, {{"status", "Completed"}, {"numGuards", agents}})}));
    // Events are counted from one here, so 2 is e1, found in the session as myEventData[1].
    app.openForRating(2);
  }
  // Two guards rated `first` and `second`, and submit pressed.
  void rateTwoAndSubmit(int first, int second) {
    open(2);
    app.answerGuards({guard("g1"), guard("g2")});
    app.rate(1, first);
    app.rate(2, second);
    // Submit sends the first guard's rating at once and leaves it unanswered, so a test goes on by
    // answering or failing that call.
    app.tapId("submit");
  }
  RatingsRun app;
};

TEST_F(RatingTest, ThreeAgentsTwoGuardsGiveTwoNamedRowsAndBothRatingsAreSent) {
  // The photo has to be in place before the guards are answered, as their rows start the download.
  app.run.h.http().respond("GET", "/g1.jpg", 200, "jpeg bytes");
  open();
  EXPECT_EQ(app.waitText(), "Loading Guards");
  const auto* call = app.run.fake().last("callFunction:getGuards");
  ASSERT_NE(call, nullptr);
  // The braces build an object with one key. The parentheses around them keep commas inside the
  // braces from splitting the macro's argument.
  EXPECT_EQ(call->params, (json{{"jobId", pointer("ClientEvent", "e1")}}));

  // The second guard has nothing but an id, which covers both a missing name and a missing photo.
  app.answerGuards({guard("g1", "http://files.example.test/g1.jpg"), {{"objectId", "g2"}}});
  EXPECT_EQ(app.waitText(), "");
  for (std::size_t i = 1; i <= 2; ++i) {
    EXPECT_TRUE(app.row(i)) << i;
    EXPECT_EQ(app.fullStarsShown(i), 0) << i;
  }
  EXPECT_FALSE(app.run.h.driver().findId("row3")) << "no row for an agent nobody worked as";
  // Rows lie 70 units apart.
  EXPECT_EQ(app.row(2)->y() - app.row(1)->y(), 70);
  // Each row names its guard, above the stars.
  EXPECT_TRUE(app.run.h.shows("Gg1"));
  EXPECT_TRUE(app.run.h.shows("This guard")) << "a guard without a first name";
  // y grows downwards, so the name's lower edge must have the smaller value.
  EXPECT_LT(app.run.h.findId("name1")->contentBounds().yMax, app.rowCentre(1).y);

  // The avatars: guard 1's photo downloaded as pic1.jpg over the default
  // picture, guard 2 without a photo with the default picture; none is
  // ever empty.
  const auto blankPictures = [&] {
    return app.run.h.driver()
        .findAll([](const engine::DisplayObject& o) { return std::string(o.kind()) == "image" && o.describe().empty(); })
        .size();
  };
  const auto defaults = [&] {
    return app.run.h.driver().findAll(
        [](const engine::DisplayObject& o) { return o.describe() == "avatar_default_small.png"; });
  };
  EXPECT_EQ(blankPictures(), 0u) << "nothing empty while a photo is on its way";
  EXPECT_EQ(defaults().size(), 2u) << "the default stands in for the photo still to come";
  // Lets the download finish; up to here both rows show the default.
  app.run.h.settle();
  EXPECT_EQ(blankPictures(), 0u);
  // The guard's record gives an http address, but the request goes out over https.
  EXPECT_EQ(app.run.h.http().requests().back().request.url, "https://files.example.test/g1.jpg");
  EXPECT_TRUE(std::filesystem::exists(app.run.h.device().directories().documents / "pic1.jpg"));
  const auto photo = app.run.h.driver().findImage("pic1.jpg");
  ASSERT_TRUE(photo && photo->parent());
  EXPECT_NEAR(photo->contentBounds().center().y, app.rowCentre(1).y, 0.01);
  // Still two: the arriving photo does not take the default away but is laid over it. The defaults
  // come in row order, so index i belongs to row i + 1.
  const auto shownDefaults = defaults();
  ASSERT_EQ(shownDefaults.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_TRUE(shownDefaults[i]->parent());
    ASSERT_TRUE(shownDefaults[i]->parent()->mask().has_value());
    EXPECT_EQ(shownDefaults[i]->parent()->mask()->scaleX, 0.3);
    EXPECT_NEAR(shownDefaults[i]->contentBounds().center().y, app.rowCentre(i + 1).y, 0.01);
  }
  // The photo has to be in the same group as the default to share its mask. Within a group a
  // higher index is drawn later, which puts the photo on top.
  EXPECT_EQ(photo->parent(), shownDefaults[0]->parent());
  EXPECT_GT(photo->parent()->indexOf(*photo), photo->parent()->indexOf(*shownDefaults[0]))
      << "the photo is drawn over the default";

  // Every row must be rated.
  app.rate(1, 4);
  app.tapId("submit");
  ASSERT_TRUE(app.alertOpen("Rating", "Please rate All Guards"));
  EXPECT_EQ(app.alert()->spec.buttons, (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(app.ratingsSent().empty());
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("OK"));

  // Row 1 is not rated again: its 4 stars have to outlast the alert, as the list of sent ratings
  // shows.
  app.rate(2, 5);
  app.tapId("submit");
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step();
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step(1000);
  EXPECT_EQ(app.ratingsSent(), (std::vector<std::pair<std::string, int>>{{"g1", 4}, {"g2", 5}}));
  EXPECT_EQ(app.run.scene(), "showrating");
}

// The 404's body must not end up as a picture: no pic1.jpg is shown and the default keeps its
// place in the row.
TEST_F(RatingTest, APhotoThatCannotBeFetchedLeavesTheDefaultPicture) {
  app.run.h.http().respond("GET", "/g1.jpg", 404, "not here");
  open(1);
  // json::array spells the list out, because braces around a single json value may be read as that
  // value itself, depending on the compiler.
  app.answerGuards(json::array({guard("g1", "http://files.example.test/g1.jpg")}));
  app.run.h.settle();
  EXPECT_FALSE(app.showsImage("pic1.jpg"));
  const auto avatar = app.run.h.driver().findImage("avatar_default_small.png");
  ASSERT_TRUE(avatar);
  EXPECT_NEAR(avatar->contentBounds().center().y, app.rowCentre(1).y, 0.01);
}

// With no one to rate, OK alone settles the event: it leaves the list although no rating was sent.
TEST_F(RatingTest, AnEventNobodyWorkedHasNoRowsSaysSoAndLeavesTheList) {
  open(2);
  app.answerGuards(json::array());
  EXPECT_FALSE(app.run.h.driver().findId("row1"));
  ASSERT_TRUE(app.alertOpen("Rating", "No guard worked at this event, so there is no one to rate."));
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("OK"));
  app.run.step(2000);
  EXPECT_EQ(app.run.fake().count("callFunction:sendratings"), 0);
  EXPECT_EQ(app.run.scene(), "showrating");
  EXPECT_FALSE(app.run.h.driver().findId("rate2")) << "not offered again";
}

// A refusal carries a code and a message, and the message is passed on to the Client. It is not
// offered for RETRY. The next guard's rating waits until OK is pressed.
TEST_F(RatingTest, ARefusedRatingIsNamedToTheClientAndTheOthersGoOn) {
  rateTwoAndSubmit(4, 5);
  ASSERT_TRUE(app.run.fake().fail("callFunction:sendratings", "This guard did not work at this event.", 119));
  app.run.step();
  ASSERT_TRUE(app.alertOpen("Rating Not Sent",
                            "Gg1's rating could not be recorded: This guard did not work at this event."));
  // The wait text is gone here, whereas a connection error leaves it up behind its alert.
  EXPECT_EQ(app.waitText(), "");
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("OK"));
  app.run.step();
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step(1000);
  // ratingsSent lists the calls made, whatever their outcome, so the refused rating of g1 is in it
  // too.
  EXPECT_EQ(app.ratingsSent(), (std::vector<std::pair<std::string, int>>{{"g1", 4}, {"g2", 5}}));
  EXPECT_EQ(app.run.scene(), "showrating");
}

TEST_F(RatingTest, TheStarsFollowTheFingerAlongTheRow) {
  open(1);
  app.answerGuards(json::array({guard("g1")}));
  const double centre = app.rowCentre(1).x;
  // The centre at 160 puts the span at 100 to 300, the same numbers as in the StarRule test.
  ASSERT_NEAR(centre, 160, 0.01);

  struct Step {
    std::vector<double> xs;
    int stars;  // after the slide
  };
  // The steps run on one row, so each starts from the stars the one before left. A finger outside
  // the span changes nothing: 230 gives 130 / 40, so 4 stars, and 320 leaves them. In the last
  // step 99 is ignored and 150 gives 50 / 40, so 2.
  const Step steps[] = {
      {{110}, 1},                  // a press inside the first place
      {{110, 150, 190, 230}, 4},   // sliding right
      {{230, 320}, 4},             // out past the right end: unchanged
      {{300}, 5},                  // the right end
      {{300, 60}, 5},              // out past the left end: unchanged
      {{260, 200, 100}, 0},        // the left end clears every star
      {{99, 150}, 2},              // begun outside, moved inside
  };
  for (const Step& step : steps) {
    app.slide(1, step.xs);
    EXPECT_EQ(app.fullStarsShown(1), step.stars) << step.xs.back();
  }
  // The call is recorded as soon as it goes out, so no answer is needed to see that the last
  // slide's 2 stars count.
  app.tapId("submit");
  EXPECT_EQ(app.ratingsSent(), (std::vector<std::pair<std::string, int>>{{"g1", 2}}));
}

TEST_F(RatingTest, TwoGuardsAreSentInTurnUnderTheirNumbersAndTheEventLeavesTheList) {
  rateTwoAndSubmit(4, 5);

  // The number is the guard's place in the list, counted from one, and the text begins with a
  // space.
  EXPECT_EQ(app.waitText(), " Sending Ratings...1");
  ASSERT_EQ(app.run.fake().count("callFunction:sendratings"), 1) << "one at a time";
  EXPECT_EQ(app.run.fake().last("callFunction:sendratings")->params,
            (json{{"jobId", pointer("ClientEvent", "e1")}, {"guard", pointer("_User", "g1")}, {"rating", 4}}));
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step();
  EXPECT_EQ(app.waitText(), " Sending Ratings...2");
  EXPECT_EQ(app.run.fake().last("callFunction:sendratings")->params,
            (json{{"jobId", pointer("ClientEvent", "e1")}, {"guard", pointer("_User", "g2")}, {"rating", 5}}));
  EXPECT_EQ(app.run.session().myEventData[1]["status"], "Completed") << "until the last one is through";
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  // The last answer marks the event in the session and goes back to the list, which is drawn from
  // that mark. As e1 was the only event to rate, the list now shows its empty picture.
  app.run.step(2000);

  EXPECT_EQ(app.run.session().myEventData[1]["status"], "CompletedWithRating");
  EXPECT_EQ(app.run.scene(), "showrating");
  EXPECT_EQ(app.waitText(), "");
  EXPECT_FALSE(app.run.h.driver().findId("rate2"));
  EXPECT_TRUE(app.showsImage("no_new_ratings@2x"));
  EXPECT_EQ(app.run.fake().count("callFunction:getEvents"), 0) << "without a new fetch";
}

TEST_F(RatingTest, AFailedSendRetriesThatGuardOnly) {
  open(3);
  app.answerGuards({guard("g1"), guard("g2"), guard("g3")});
  // Rows 1, 2 and 3 get 2, 3 and 4 stars, so each call can be matched to its guard by the rating
  // alone.
  for (std::size_t i = 1; i <= 3; ++i) app.rate(i, static_cast<int>(i) + 1);
  app.tapId("submit");
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step();
  ASSERT_TRUE(app.run.fake().fail("callFunction:sendratings", "offline"));
  app.run.step();
  ASSERT_TRUE(app.alertOpen("Connection Error", "Network error, please check you Internet connection and Retry"));
  EXPECT_EQ(app.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  // The number stays at the guard whose call failed, and RETRY goes on from there.
  EXPECT_EQ(app.waitText(), " Sending Ratings...2");

  ASSERT_TRUE(app.run.h.driver().pressAlertButton("RETRY"));
  app.run.step();
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step();
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step(1000);
  // g2 is there twice, for the failed call and its repeat. g1 was through before the failure and
  // is not sent again.
  EXPECT_EQ(app.ratingsSent(),
            (std::vector<std::pair<std::string, int>>{{"g1", 2}, {"g2", 3}, {"g2", 3}, {"g3", 4}}));
  EXPECT_EQ(app.run.scene(), "showrating");
}

// Code 137 is taken as success: the rating is already held, so the sending moves on to the next
// guard without an alert and the event still ends as rated.
TEST_F(RatingTest, ARatingTheBackendAlreadyHoldsCountsAsSent) {
  rateTwoAndSubmit(5, 5);
  ASSERT_TRUE(app.run.fake().fail("callFunction:sendratings", "This guard has already been rated for this event.", 137));
  app.run.step();
  // Either no alert was ever made or the last one is closed; both count as nothing shown.
  EXPECT_EQ(app.alert() == nullptr || !app.alert()->isOpen(), true) << "no RETRY that could never succeed";
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step(1000);
  EXPECT_EQ(app.ratingsSent(), (std::vector<std::pair<std::string, int>>{{"g1", 5}, {"g2", 5}}));
  EXPECT_EQ(app.run.session().myEventData[1]["status"], "CompletedWithRating");
}

TEST_F(RatingTest, AFailedGuardListOffersRetryAndCancelGoesBack) {
  open(2);
  ASSERT_TRUE(app.run.fake().fail("callFunction:getGuards", "offline"));
  app.run.step();
  ASSERT_TRUE(app.alertOpen("Connection Error", "Network error, please check you Internet connection and Retry"));
  EXPECT_EQ(app.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("RETRY"));
  app.run.step();
  EXPECT_EQ(app.run.fake().count("callFunction:getGuards"), 2);
  // RETRY asks for the same event again.
  EXPECT_EQ(app.run.fake().last("callFunction:getGuards")->params, (json{{"jobId", pointer("ClientEvent", "e1")}}));
  ASSERT_TRUE(app.run.fake().fail("callFunction:getGuards", "offline"));
  app.run.step();

  // Without a guard list there is nothing to rate, so CANCEL leaves the screen and clears the wait
  // text.
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("CANCEL"));
  app.run.step(1000);
  EXPECT_EQ(app.run.scene(), "showrating");
  EXPECT_EQ(app.waitText(), "");
}

// A send whose alert a suspend took away: submit goes on from the rating
// not yet sent, never sending one twice.
TEST_F(RatingTest, ASubmitAfterAnInterruptedSendSendsOnlyWhatIsLeft) {
  // g1's rating gets through and g2's fails, so exactly one is left when the suspend comes.
  rateTwoAndSubmit(3, 4);
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step();
  ASSERT_TRUE(app.run.fake().fail("callFunction:sendratings", "offline"));
  app.run.step();
  ASSERT_TRUE(app.alertOpen("Connection Error", "Network error, please check you Internet connection and Retry"));
  app.run.h.device().deliver(port::LifecycleEvent::Suspend);
  app.run.step();
  // The suspend closes the alert without a choice, and the wait text has to go with it so that
  // submit can be used again.
  EXPECT_EQ(app.waitText(), "");
  app.tapId("submit");
  ASSERT_TRUE(app.run.fake().answerFunction("sendratings", json::object()));
  app.run.step(1000);
  // g1 appears once: the second submit remembers what was answered and starts with g2, whose 4
  // stars are still set.
  EXPECT_EQ(app.ratingsSent(), (std::vector<std::pair<std::string, int>>{{"g1", 3}, {"g2", 4}, {"g2", 4}}));
  EXPECT_EQ(app.run.session().myEventData[1]["status"], "CompletedWithRating");
}

}  // namespace

// The answer is a single guard object, not an array. It is treated like a failed call, so RETRY
// asks for the guards a second time. The test can use RatingTest from outside the unnamed
// namespace because its names remain visible in the rest of the same source file.
TEST_F(RatingTest, AnAnswerWithoutAListOfGuardsIsAConnectionError) {
  open(1);
  app.answerGuards(guard("g1"));
  ASSERT_TRUE(app.run.h.ui().topAlert() != nullptr && app.run.h.ui().topAlert()->isOpen());
  EXPECT_EQ(app.run.h.ui().topAlert()->spec.title, "Connection Error");
  ASSERT_TRUE(app.run.h.driver().pressAlertButton("RETRY"));
  app.run.step();
  EXPECT_EQ(app.run.fake().count("callFunction:getGuards"), 2);
}

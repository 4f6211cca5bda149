// The address search: a typed text found and marked on the map, the
// nearest address looked up and shown, Done writing it back to the form,
// Cancel changing nothing, a confirmed address shown again on reopening.

#include <gtest/gtest.h>

#include "platform/sim/sim_media_controls.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "tests/screens/client/client_run.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::eventList;
using nlohmann::json;

// Both lookups are scripted through this constant: setForward turns a text into it and setReverse
// turns it into an address. Giving the two calls different positions would leave the reverse
// lookup without an answer.
constexpr port::GeoPosition kCityHall{34.0537, -118.2428};
constexpr port::GeoPosition kPier{34.0094, -118.4973};

// All nine parts are filled, so a confirmed address holds eleven keys with latitude and longitude,
// and a test can take one part away to see what its absence does.
port::PostalAddress cityHall() {
  return {"City Hall", "200", "N Spring St", "Los Angeles", "Downtown", "CA", "Los Angeles County", "US", "90012"};
}

// Each test starts with the address search already open over the "addevent" form. Tests script the
// geocoder, run search() and then leave through "done" or "cancel", checking the result in the
// session's setup_Event and on the form's address button.
struct LocationEventTest : ::testing::Test {
  void SetUp() override { open(false); }
  void open(bool simulator) {
    // Set before the app starts, so the flag already holds when the search is built.
    client.run.h.device().setSimulator(simulator);
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
    client.tapId("newEvent");
    ASSERT_EQ(client.run.scene(), "addevent");
    openSearch();
  }
  void openSearch() {
    client.tapId("addressBox", 1000);
    ASSERT_EQ(client.run.h.driver().overlayName(), "locationevent");
  }
  sim::SimGeocoder& geocoder() { return client.run.h.device().geocoder(); }
  // Looked up afresh on each call, as is map(), so no pointer is kept from a search that has since
  // closed. The last control of the type is taken, and null means there is none.
  sim::SimTextField* field() {
    auto fields = client.run.h.ui().controlsOf<sim::SimTextField>();
    return fields.empty() ? nullptr : fields.back();
  }
  sim::SimMapView* map() {
    auto maps = client.run.h.ui().controlsOf<sim::SimMapView>();
    return maps.empty() ? nullptr : maps.back();
  }
  // A failed ASSERT here returns from this helper only; the calling test runs on. The geocoder
  // must be scripted before the call, since the lookups run inside it.
  void search(const std::string& text) {
    ASSERT_NE(field(), nullptr);
    ASSERT_TRUE(client.run.h.driver().replaceText(*field(), text));
    ASSERT_TRUE(client.run.h.driver().submit(*field()));
    // The lookups run one after the other, so the step must outlast their sum: with a delay of 100
    // each, they end at 200.
    client.run.step(300);  // both lookups answer
  }
  bool doneShown() { return client.run.h.driver().findId("done") != nullptr; }
  // A reference to the live JSON, not a copy. Indexing a missing key with [] inserts a null there,
  // so tests for absence go through contains() or value().
  json& setup() { return client.run.session().setup_Event; }
  std::string boxLabel() {
    auto* button = dynamic_cast<engine::Button*>(client.run.h.findId("addressBox").get());
    return button != nullptr && button->label() ? button->label()->text() : "<none>";
  }
  ClientRun client;
};

TEST_F(LocationEventTest, SearchMarksThePlaceShowsItsAddressAndDoneHandsItToTheForm) {
  EXPECT_TRUE(client.run.h.shows("Please enter your Address"));
  EXPECT_TRUE(client.run.h.shows("Address will show here"));
  ASSERT_NE(map(), nullptr);
  EXPECT_DOUBLE_EQ(map()->centerLatitude(), 37.331692);
  EXPECT_DOUBLE_EQ(map()->centerLongitude(), -122.030456);
  EXPECT_EQ(field()->returnKey(), "search");
  EXPECT_FALSE(doneShown()) << "no address answered yet";

  geocoder().setForward("200 N Spring St", kCityHall);
  // With 1000 per lookup, the position arrives at 1000 and the reverse answer at 2000. The steps
  // stop at 1100 and 2100, one after each.
  geocoder().setDelay(1000);
  ASSERT_TRUE(client.run.h.driver().replaceText(*field(), "200 N Spring St"));
  ASSERT_TRUE(client.run.h.driver().submit(*field()));
  client.run.step(1100);
  EXPECT_FALSE(doneShown()) << "the position is found, its address not yet";
  client.run.step(1000);
  EXPECT_FALSE(doneShown()) << "the reverse lookup failed: nothing changes";
  EXPECT_TRUE(client.run.h.shows("Address will show here"));

  // Only the reverse answer is added; the forward one from above still holds, so the same text now
  // gets through both lookups.
  geocoder().setReverse(kCityHall, cityHall());
  geocoder().setDelay(100);
  search("200 N Spring St");
  EXPECT_TRUE(client.run.h.shows("200 N Spring St, Los Angeles, CA 90012"));
  EXPECT_TRUE(doneShown());
  EXPECT_DOUBLE_EQ(map()->centerLatitude(), kCityHall.latitude);
  EXPECT_TRUE(map()->lastMoveAnimated());
  // The position has been found twice by now, yet there is one marker.
  ASSERT_EQ(map()->markers().size(), 1u);
  EXPECT_EQ(map()->markers()[0].title, "Address");
  EXPECT_EQ(map()->markers()[0].subtitle, "200 N Spring St");

  client.tapId("done", 700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  EXPECT_EQ(setup()["setupaddress"], 1);
  EXPECT_EQ(setup()["address"],
            (json{{"latitude", kCityHall.latitude}, {"longitude", kCityHall.longitude}, {"name", "City Hall"},
                  {"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                  {"cityDetail", "Downtown"}, {"region", "CA"}, {"regionDetail", "Los Angeles County"},
                  {"country", "US"}, {"postalCode", "90012"}}));
  EXPECT_EQ(boxLabel(), "200 N Spring St, Los Angeles, CA 90012");
}

TEST_F(LocationEventTest, NoHouseNumberTwoSearchesAndNoResults) {
  port::PostalAddress pier = cityHall();
  // Reset, not set to an empty text: the part has no value at all, which is why "streetDetail" is
  // later missing from the saved address.
  pier.houseNumber.reset();
  pier.street = "Santa Monica Pier";
  pier.city = "Santa Monica";
  pier.postalCode = "90401";
  geocoder().setForward("200 N Spring St", kCityHall);
  geocoder().setReverse(kCityHall, cityHall());
  geocoder().setForward("the pier", kPier);
  geocoder().setReverse(kPier, pier);

  // No forward answer is scripted for this text, which gives an empty result, unlike the error set
  // with setForwardError.
  search("nowhere at all");
  EXPECT_TRUE(client.run.h.shows("No Results Found"));
  EXPECT_FALSE(doneShown());
  search("200 N Spring St");
  EXPECT_FALSE(client.run.h.shows("No Results Found")) << "the next search hides it";
  search("the pier");
  EXPECT_TRUE(client.run.h.shows(" Santa Monica Pier, Santa Monica, CA 90401")) << "one blank, then the street";
  // The second place replaces the first marker instead of joining it.
  ASSERT_EQ(map()->markers().size(), 1u);
  EXPECT_DOUBLE_EQ(map()->markers()[0].latitude, kPier.latitude);
  EXPECT_DOUBLE_EQ(map()->markers()[0].longitude, kPier.longitude);

  client.tapId("done", 700);
  EXPECT_FALSE(setup()["address"].contains("streetDetail")) << "the part the answer lacks is absent, not the earlier one";
  EXPECT_EQ(setup()["address"]["city"], "Santa Monica");
  // The form's label drops the leading blank that the search shows when there is no house number.
  EXPECT_EQ(boxLabel(), "Santa Monica Pier, Santa Monica, CA 90401");
}

TEST_F(LocationEventTest, AnUnreachableLookupIsAConnectionErrorNotNoResults) {
  geocoder().setForwardError("200 N Spring St", "connection refused");
  search("200 N Spring St");
  EXPECT_FALSE(client.run.h.shows("No Results Found"));
  ASSERT_TRUE(client.alertOpen("Connection Error"));
  EXPECT_EQ(client.alert()->spec.message, "Network error, please check you Internet connection and Retry");
  EXPECT_EQ(client.alert()->spec.buttons, (std::vector<std::string>{"RETRY", "CANCEL"}));

  // RETRY searches the same text again, which now succeeds.
  geocoder().setForward("200 N Spring St", kCityHall);
  geocoder().setReverse(kCityHall, cityHall());
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("RETRY"));
  client.run.step(300);
  // Failed lookups are logged too, so the refused search and its retry make two entries.
  EXPECT_EQ(geocoder().forwardQueries(), (std::vector<std::string>{"200 N Spring St", "200 N Spring St"}));
  EXPECT_TRUE(client.run.h.shows("200 N Spring St, Los Angeles, CA 90012"));
  EXPECT_TRUE(doneShown());

  // CANCEL leaves the search with the address found before.
  geocoder().setForwardError("the pier", "connection refused");
  search("the pier");
  ASSERT_TRUE(client.run.h.driver().pressAlertButton("CANCEL"));
  client.run.step(300);
  EXPECT_TRUE(client.run.h.ui().openAlerts().empty());
  // The refused search, its retry and the pier make three; a fourth would mean that CANCEL had
  // searched again.
  EXPECT_EQ(geocoder().forwardQueries().size(), 3u);
  EXPECT_EQ(client.run.h.driver().overlayName(), "locationevent");
  EXPECT_TRUE(client.run.h.shows("200 N Spring St, Los Angeles, CA 90012"));
  EXPECT_TRUE(doneShown());
}

// An address is found first, so there is something that Cancel could wrongly write to the form.
TEST_F(LocationEventTest, CancelLeavesTheFormAsItWas) {
  geocoder().setForward("200 N Spring St", kCityHall);
  geocoder().setReverse(kCityHall, cityHall());
  search("200 N Spring St");
  client.tapId("cancel", 700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  // contains() comes first so that [] runs only on a key that exists. A missing address and an
  // empty one both pass.
  EXPECT_FALSE(setup().contains("address") && !setup()["address"].empty());
  EXPECT_NE(setup().value("setupaddress", 0), 1);
  EXPECT_EQ(boxLabel(), "Tap Here to Add an Address");
}

TEST_F(LocationEventTest, ReopeningShowsTheConfirmedAddressWithoutANewSearch) {
  geocoder().setForward("200 N Spring St", kCityHall);
  geocoder().setReverse(kCityHall, cityHall());
  search("200 N Spring St");
  client.tapId("done", 700);
  openSearch();
  client.run.step(300);
  EXPECT_EQ(geocoder().forwardQueries().size(), 1u) << "no new search";
  // One reverse lookup comes from the search and one from reopening, which starts from the saved
  // position and so needs no forward lookup.
  EXPECT_EQ(geocoder().reverseQueries().size(), 2u);
  EXPECT_TRUE(client.run.h.shows("200 N Spring St, Los Angeles, CA 90012"));
  EXPECT_TRUE(doneShown());
  ASSERT_EQ(map()->markers().size(), 1u);
  EXPECT_EQ(map()->markers()[0].title, "Address");
  EXPECT_DOUBLE_EQ(map()->centerLatitude(), kCityHall.latitude) << "built centred on the address";
}

// Replaces the base SetUp, so the app is started once, with the simulator flag on.
struct LocationEventSimulatorTest : LocationEventTest {
  void SetUp() override { open(true); }
};

// No search is run and no geocoder answer is scripted, so the address that Done writes can't come
// from either.
TEST_F(LocationEventSimulatorTest, TheSimulatorOffersDoneWithItsSampleAddress) {
  EXPECT_TRUE(doneShown());
  client.tapId("done", 700);
  EXPECT_EQ(setup()["setupaddress"], 1);
  EXPECT_EQ(setup()["address"]["city"], "Los Angeles");
  EXPECT_EQ(setup()["address"]["region"], "CA");
  EXPECT_TRUE(setup()["address"]["latitude"].is_number());
  EXPECT_EQ(setup()["address"].size(), 11u) << "the position and all nine parts";
}

}  // namespace

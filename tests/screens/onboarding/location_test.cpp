// The guard's home address: the search writing straight into GuardAddress
// (the district for a missing city, no place name), the address shown again
// on a later visit of the same signed-in period, the ways out by
// profile_edit, and the simulator's sample address.

#include <gtest/gtest.h>

#include "platform/sim/sim_media_controls.hpp"
#include "platform/sim/sim_text_controls.hpp"
#include "tests/screens/onboarding/onboarding_run.hpp"

namespace {

using nlohmann::json;
using onboarding_testing::kNewGuard;
using onboarding_testing::OnboardingRun;

// Checks the address screen against a simulated geocoder, text field and map. A search runs two
// lookups in turn, text to position and position to postal address, and the result goes directly
// into the session's GuardAddress, which later visits read. The tests therefore set both lookups
// before they search, then compare the stored object, the line on show and the map's marker.
// LocationTest arrives as on a real device, LocationSimulatorTest as on the simulator, where a
// sample address is filled in.
constexpr port::GeoPosition kHome{34.0937, -118.3287};

// An answer that names no city, only the district.
port::PostalAddress noCity() {
  // The fifth value is the district, and with the city absent it is what ends up as the stored
  // city. The place name at the front must not reach the stored address.
  return {"Sunset Plaza", "6121", "Sunset Blvd", std::nullopt, "Hollywood", "CA", "Los Angeles County", "US", "90028"};
}

struct LocationTest : ::testing::Test {
  void SetUp() override { arrive(false); }
  void arrive(bool simulator) {
    // The simulator flag is set before the sign-in, so it is in force by the time the address
    // screen is built.
    on.run.h.device().setSimulator(simulator);
    on.signIn(kNewGuard);
    ASSERT_EQ(on.run.scene(), "thankyou");
    on.press("profile");
    ASSERT_EQ(on.run.scene(), "location");
  }
  sim::SimGeocoder& geocoder() { return on.run.h.device().geocoder(); }
  sim::SimTextField* field() {
    auto fields = on.run.h.ui().controlsOf<sim::SimTextField>();
    // The last control is taken as the one of the present screen. Without any the result is
    // nullptr, which callers have to check before use.
    return fields.empty() ? nullptr : fields.back();
  }
  sim::SimMapView* map() {
    auto maps = on.run.h.ui().controlsOf<sim::SimMapView>();
    return maps.empty() ? nullptr : maps.back();
  }
  // Types and submits as a user would. An unknown text ends after the first lookup with no result,
  // a known one needs the reverse lookup too, which is why time is stepped on here.
  void search(const std::string& text) {
    ASSERT_NE(field(), nullptr);
    ASSERT_TRUE(on.run.h.driver().replaceText(*field(), text));
    ASSERT_TRUE(on.run.h.driver().submit(*field()));
    on.run.step(300);  // both lookups answer
  }
  json& address() { return on.run.session().GuardAddress; }
  OnboardingRun on;
};

TEST_F(LocationTest, TheSearchWritesStraightIntoTheGuardsAddressAndDoneLeadsToTheQuestions) {
  EXPECT_TRUE(on.run.h.shows("Please enter your Address"));
  EXPECT_TRUE(on.run.h.shows("Address will show here"));
  EXPECT_TRUE(on.run.h.shows("You will receive Job notifications within 25 miles of this Address."));
  ASSERT_NE(map(), nullptr);
  // With no address held, the map opens on this fixed centre, which the later tests use to tell a
  // fresh start from a kept address.
  EXPECT_DOUBLE_EQ(map()->centerLatitude(), 37.331692);
  EXPECT_DOUBLE_EQ(map()->centerLongitude(), -122.030456);
  EXPECT_FALSE(field()->hasFocus()) << "the keyboard is not opened";
  EXPECT_FALSE(on.shownId("done"));

  geocoder().setForward("6121 Sunset Blvd", kHome);
  geocoder().setReverse(kHome, noCity());
  // This text has no forward answer set, so the search fails and DONE must stay hidden; the good
  // search that follows has to clear the message.
  search("nowhere at all");
  EXPECT_TRUE(on.run.h.shows("No Results Found"));
  EXPECT_FALSE(on.shownId("done"));
  search("6121 Sunset Blvd");
  EXPECT_FALSE(on.run.h.shows("No Results Found")) << "the next search hides it";
  // The line on show and the stored object differ on purpose here: the line prints the absent city
  // as nothing, giving two commas, while the store falls back to the district.
  EXPECT_TRUE(on.run.h.shows("6121 Sunset Blvd, , CA 90028")) << "the line shows the empty city";
  EXPECT_EQ(address(), (json{{"latitude", kHome.latitude},
                             {"longitude", kHome.longitude},
                             {"streetDetail", "6121"},
                             {"street", "Sunset Blvd"},
                             {"city", "Hollywood"},
                             {"cityDetail", "Hollywood"},
                             {"region", "CA"},
                             {"regionDetail", "Los Angeles County"},
                             {"country", "US"},
                             {"postalCode", "90028"}}))
      << "the district stands in for the city; no place name";
  ASSERT_EQ(map()->markers().size(), 1u);
  EXPECT_EQ(map()->markers()[0].title, "Address");

  ASSERT_TRUE(on.shownId("done"));
  on.press("done");
  EXPECT_EQ(on.run.scene(), "guardquestions");
  // The address is only held in the session at this point; the questionnaire sends it after the
  // answers.
  EXPECT_EQ(on.run.fake().count("saveUser"), 0) << "nothing is saved here";
}

TEST_F(LocationTest, ALaterVisitShowsTheAddressAgainAlsoAfterCancel) {
  geocoder().setForward("6121 Sunset Blvd", kHome);
  geocoder().setReverse(kHome, noCity());
  search("6121 Sunset Blvd");
  on.press("cancel");
  EXPECT_EQ(on.run.scene(), "thankyou") << "during the sign-up";
  EXPECT_EQ(address()["street"], "Sunset Blvd") << "CANCEL keeps what the search found";

  on.press("profile");
  ASSERT_EQ(on.run.scene(), "location");
  EXPECT_EQ(geocoder().forwardQueries().size(), 1u) << "no new search";
  // One reverse lookup came from the search and one from the second arrival, which starts from the
  // held position and so needs no forward lookup.
  EXPECT_EQ(geocoder().reverseQueries().size(), 2u) << "the reverse lookup runs again";
  EXPECT_TRUE(on.run.h.shows("6121 Sunset Blvd, , CA 90028"));
  EXPECT_TRUE(on.shownId("done"));
  EXPECT_DOUBLE_EQ(map()->centerLatitude(), kHome.latitude) << "built centred on the address";
  ASSERT_EQ(map()->markers().size(), 1u);
  EXPECT_EQ(map()->markers()[0].title, "Address");

  // Changed while the screen is already open, so CANCEL has to read the flag at the press:
  // thankyou before, guardprofile now.
  on.run.session().profile_edit = true;
  on.press("cancel");
  EXPECT_EQ(on.run.scene(), "guardprofile") << "during a profile edit";
}

// The geocoder keeps its prepared answers across the sign-out, so an address that comes up again
// could only come from the session. None may.
TEST_F(LocationTest, ANewSignInSearchesTheAddressAgain) {
  geocoder().setForward("6121 Sunset Blvd", kHome);
  geocoder().setReverse(kHome, noCity());
  search("6121 Sunset Blvd");
  on.press("cancel");
  on.press("signout");
  ASSERT_EQ(on.run.scene(), "menu");

  on.signIn(kNewGuard);
  on.press("profile");
  ASSERT_EQ(on.run.scene(), "location");
  EXPECT_DOUBLE_EQ(map()->centerLatitude(), 37.331692);
  EXPECT_FALSE(on.shownId("done"));
  EXPECT_TRUE(on.run.h.shows("Address will show here"));
  // Still the one lookup of the search: the second arrival had no position to look up.
  EXPECT_EQ(geocoder().reverseQueries().size(), 1u);
}

struct LocationSimulatorTest : LocationTest {
  void SetUp() override { arrive(true); }
};

// On the simulator the sample replaces whatever is held at each arrival, unlike on a device, where
// the found address is kept.
TEST_F(LocationSimulatorTest, EveryArrivalStartsFromTheSampleAddress) {
  EXPECT_TRUE(on.shownId("done")) << "offered from the start";
  EXPECT_EQ(address()["city"], "Los Angeles");
  EXPECT_EQ(address().size(), 10u) << "the position and the parts, no place name";

  geocoder().setForward("6121 Sunset Blvd", kHome);
  geocoder().setReverse(kHome, noCity());
  search("6121 Sunset Blvd");
  EXPECT_EQ(address()["city"], "Hollywood");
  on.press("cancel");
  on.press("profile");
  EXPECT_EQ(address()["city"], "Los Angeles") << "the sample again";
  EXPECT_DOUBLE_EQ(address()["latitude"].get<double>(), 34.0522342);
  // Guards the back() below, which is undefined on an empty list.
  ASSERT_FALSE(geocoder().reverseQueries().empty());
  EXPECT_DOUBLE_EQ(geocoder().reverseQueries().back().latitude, 34.0522342)
      << "the address looked up again is the one kept";
  EXPECT_TRUE(on.shownId("done"));
}

}  // namespace

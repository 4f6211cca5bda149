// The out-of-area notice and its service-area page: the fence texts, the
// page's defaults and the overlay's own values, written anew at each opening.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sim/sim_media_controls.hpp"
#include "screens/client/map_view.hpp"
#include "tests/screens/client/client_run.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using client_testing::ClientRun;
using client_testing::eventList;
using nlohmann::json;

// Checks how a fence record turns into corner texts, how those texts end up in map.html, and how
// the out-of-area notice shows that page. The first two tests call the screen's functions directly
// and compare texts, reading a page back from a temporary folder. The last one drives a simulated
// client through the add-event screen until the backend answers that the address lies outside,
// then reads the page from the device's documents folder. The session's fences have to be set
// before the notice is opened, because each opening writes the page from them.
std::string read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

TEST(MapView, FenceTextsHaveFourteenDigitsAtMostAndNoTrailingZeros) {
  const screens::MapFence fence =
      screens::fenceOf({{"top", 34.25}, {"left", -118.6}, {"bottom", 33.75}, {"right", -117.9}});
  EXPECT_EQ(fence.TopLeft, "34.25,-118.6");
  EXPECT_EQ(fence.BottomRight, "33.75,-117.9");
  const screens::MapFence fine =
      screens::fenceOf({{"top", 34.0}, {"left", -118.123456789012345}, {"bottom", 0.00001}, {"right", 0}});
  // Fourteen significant digits: three before the point and eleven after it in -118.12345678901.
  // The small value below must stay 0.00001 and not turn into exponent form, and a whole number
  // such as 34.0 loses its point.
  EXPECT_EQ(fine.TopLeft, "34,-118.12345678901");
  EXPECT_EQ(fine.BottomRight, "0.00001,0");
}

TEST(MapView, OnlyFencesGivenWritesTheDefaultPage) {
  testing_support::TempFolder folder;
  screens::MapOptions options;
  options.fences = {{"34.25,-118.6", "33.75,-117.9"}};
  screens::createMapHtml(options, folder.path());
  const std::string page = read(folder.path() / "map.html");
  EXPECT_TRUE(has(page, "new google.maps.LatLng(37.450876, -122.156689)"));
  EXPECT_TRUE(has(page, "zoom: 11,"));
  EXPECT_TRUE(has(page, "initial-scale=1.0, user-scalable=no"));
  EXPECT_TRUE(has(page, "id=\"map_canvas\""));
  EXPECT_TRUE(has(page, "/maps/api/js?sensor=true&language="));
  EXPECT_TRUE(has(page, "disableDefaultUI: true,"));
  // The page carries the negation as script text, which the browser evaluates to false, so the
  // test has to match "!true" and not "false".
  EXPECT_TRUE(has(page, "zoomControl: !true,"));
  EXPECT_TRUE(has(page, "scrollwheel: true,"));
  EXPECT_FALSE(has(page, "Styled Map"));
  EXPECT_TRUE(has(page, "strokeColor: \"#FF0000\", strokeOpacity: 0.8, strokeWeight: 2, fillColor: \"#FF0000\", "
                        "fillOpacity: 0.35"));
  // The library takes the first corner as the south-west one: a north-first
  // record and a south-first one give the same bounds.
  const std::string bounds =
      "bounds: new google.maps.LatLngBounds(new google.maps.LatLng(33.75,-118.6), new google.maps.LatLng(34.25,-117.9))";
  EXPECT_TRUE(has(page, bounds));
  EXPECT_FALSE(has(page, "key="));
  // Both latitude and longitude are swapped here against the first record, so the writer has to
  // take the smaller and the larger of each: 33.75 and 34.25, -118.6 and -117.9.
  options.fences = {{"33.75,-117.9", "34.25,-118.6"}};
  screens::createMapHtml(options, folder.path());
  EXPECT_TRUE(has(read(folder.path() / "map.html"), bounds));
  // Only the first record has two numbers in both corners. The second lacks a longitude and the
  // third has words in its first corner, so one "Rectangle" remains and its first and last
  // positions coincide.
  options.fences = {{"34.25,-118.6", "33.75,-117.9"}, {"34.25,-118.6", "33.75"}, {"north,west", "1,2"}};
  screens::createMapHtml(options, folder.path());
  const std::string checked = read(folder.path() / "map.html");
  EXPECT_EQ(checked.find("Rectangle"), checked.rfind("Rectangle")) << "a fence without two numbers a corner is left out";

  // The option is a text, not a bool; the plain page above was written without setting it.
  options.showStyling = "true";
  options.fences = {{"1,2); alert(1", "3,4"}};
  screens::createMapHtml(options, folder.path());
  const std::string styled = read(folder.path() / "map.html");
  EXPECT_TRUE(has(styled, "{ name: \"Styled Map\" }"));
  EXPECT_TRUE(has(styled, "saturation: -80"));
  EXPECT_TRUE(has(styled, "hue: \"#00ffee\" }, { saturation: 50"));
  EXPECT_FALSE(has(styled, "alert")) << "a corner carries only numbers into the script";
}

// Brings a client with no events to the add-event screen, from which open() can raise the notice
// as often as a test needs.
struct OutsideTest : ::testing::Test {
  void SetUp() override {
    client.startOnEvents();
    client.answerEvents(eventList(json::array()));
    client.tapId("newEvent");
  }
  // Fills in time and address as if they had been picked, then answers the backend's two questions
  // in the order the screen asks them: the zone of the place first, the area check after
  // setOptions. It returns void because the ASSERT macros need that.
  void open() {
    json& setup = client.run.session().setup_Event;
    setup["time"] = {{"weekday", 4}, {"month", 1}, {"day", 7}, {"hour", 12}, {"minutes", 0}};
    setup["setuptime"] = 1;
    setup["address"] = {{"street", "Main St"}, {"latitude", 36.1}, {"longitude", -115.1}};
    setup["setupaddress"] = 1;
    // The cast to a reference throws if another scene is current, so open() may only be called
    // while the add-event screen is up.
    dynamic_cast<screens::AddEvent&>(*client.run.h.scenes().current()).gotAddress();
    ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "America/Los_Angeles"}}));
    client.run.step(10);
    client.tapId("setOptions", 10);
    ASSERT_TRUE(client.run.fake().answerFunction("testgeo", "outside"));
    client.run.step(700);
    ASSERT_EQ(client.run.h.driver().overlayName(), "outside");
  }
  std::filesystem::path page() { return client.run.h.device().directories().documents / "map.html"; }
  ClientRun client;
};

TEST_F(OutsideTest, TheNoticeShowsTheServiceAreaAsItIsAtEachOpening) {
  client.run.session().geo_fences = json::array({{{"top", 34.25}, {"left", -118.6}, {"bottom", 33.75}, {"right", -117.9}}});
  open();
  EXPECT_EQ(client.waitText(), "");
  EXPECT_TRUE(client.run.h.shows("Your Address for the Event is outside our current serviceable area, as we expand "
                                 "our areas we will let you know."));
  std::string html = read(page());
  // The overlay passes its own centre and zoom; the defaults tested above are 37.450876,
  // -122.156689 and 11.
  EXPECT_TRUE(has(html, "new google.maps.LatLng(34.042003, -118.24858)"));
  EXPECT_TRUE(has(html, "zoom: 9,"));
  EXPECT_TRUE(has(html, "LatLng(33.75,-118.6), new google.maps.LatLng(34.25,-117.9)")) << "south-west first";
  auto webs = client.run.h.ui().controlsOf<sim::SimWebView>();
  ASSERT_EQ(webs.size(), 1u);
  EXPECT_EQ(webs[0]->currentFile(), page());
  client.tapId("done", 700);
  EXPECT_EQ(client.run.h.driver().overlayName(), "");
  // Closing the notice leaves the add-event screen in place, which the second open() below relies
  // on.
  EXPECT_EQ(client.run.scene(), "addevent");

  // The same file still holds a rectangle from the first opening, so its absence afterwards proves
  // that the page was written again.
  client.run.session().geo_fences = json::array();
  open();
  html = read(page());
  EXPECT_FALSE(has(html, "Rectangle")) << "no fences now: no rectangles";
}

}  // namespace

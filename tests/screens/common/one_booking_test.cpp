// One booking, one time: the same event at its place in Los Angeles, on
// devices set to Los Angeles, New York and Tokyo, reads the same wherever it
// is chosen or shown (the Client's list, picker, form, opened event and
// order; the Guard's offer, acceptance mail, accepted card and details),
// the place's zone named only on the devices elsewhere.

#include <gtest/gtest.h>

#include "screens/client/addevent.hpp"
#include "tests/screens/client/client_run.hpp"
#include "tests/screens/guard/guard_run.hpp"

namespace {

using nlohmann::json;

// 6 January 2027, 6:30 PM in Los Angeles (02:30 UTC on the 7th): already
// the 7th in Tokyo, 9:30 PM in New York.
constexpr std::int64_t kStart = 1'799'289'000;
const json kLosAngeles = {{"timeZoneName", "America/Los_Angeles"}, {"timeZone", -28800}};

struct Device {
  const char* zone;
  const char* named;  // what follows the time: the place's zone where the device differs
};
constexpr Device kDevices[] = {{"America/Los_Angeles", ""}, {"America/New_York", " PST"}, {"Asia/Tokyo", " PST"}};

std::string shownText(app_testing::AppRun& run, const std::string& id) {
  const auto found = run.h.driver().findId(id);
  return found ? found->describe() : "<none>";
}
std::string label(app_testing::AppRun& run, const char* id) {
  auto* button = dynamic_cast<engine::Button*>(run.h.findId(id).get());
  return button != nullptr && button->label() ? button->label()->text() : "<none>";
}

TEST(OneBooking, TheClientSeesThePlacesTimeOnEveryDevice) {
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.zone);
    const std::string zone = device.named;
    client_testing::ClientRun client;
    ASSERT_TRUE(client.run.h.device().setTimeZone(device.zone));
    client.startOnEvents();
    client.answerEvents(client_testing::eventList({client_testing::event("e1", kStart, kLosAngeles)}));
    EXPECT_TRUE(client.run.h.shows("Jan 6 6:30 PM" + zone + " ( 4 Hours )")) << client.run.h.dump();

    // A new event: before its address the picker says whose times they are.
    client.tapId("newEvent");
    ASSERT_EQ(client.run.scene(), "addevent");
    client.tapId("dateBox");
    EXPECT_TRUE(client.run.h.shows("Times are local to the event's address"));
    client.tapId("cancel");

    // The address's zone comes with it: the picker then offers the place's
    // days (the first is still the 5th there, 6 hours from its noon) and
    // takes its wheels at the place.
    json& setup = client.run.session().setup_Event;
    setup["address"] = {{"streetDetail", "200"}, {"street", "N Spring St"}, {"city", "Los Angeles"},
                        {"region", "CA"},        {"postalCode", "90012"},   {"latitude", 34.0537},
                        {"longitude", -118.2428}};
    setup["setupaddress"] = 1;
    dynamic_cast<screens::AddEvent&>(*client.run.h.scenes().current()).gotAddress();
    const auto* ask = client.run.fake().last("callFunction:placeZone");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->params,
              (json{{"location", {{"__type", "GeoPoint"}, {"latitude", 34.0537}, {"longitude", -118.2428}}}}));
    ASSERT_TRUE(client.run.fake().answerFunction("placeZone", {{"timeZoneName", "America/Los_Angeles"}}));
    client.run.step(10);
    client.tapId("dateBox");
    EXPECT_FALSE(client.run.h.shows("Times are local to the event's address"));
    EXPECT_EQ(label(client.run, "dateBox"), "Tue Jan 5  6:00 PM" + zone);
    client.run.h.device().setWallClock(client_testing::kNow);
    client.tapId("done");
    EXPECT_EQ(client.alert(), nullptr) << "exactly 6 hours ahead at the place";
    EXPECT_EQ(setup["time"], (json{{"weekday", 3}, {"month", 1}, {"day", 5}, {"hour", 18}, {"minutes", 0}}));
    EXPECT_EQ(label(client.run, "dateBox"), "Tue Jan 5  6:00 PM" + zone + "  (3 Hours)");

    // The order's start is that instant: 02:00 UTC on the 6th.
    setup.update({{"numhours", 3}, {"lang", {"English"}}, {"cpr", "No"}, {"comments", ""}});
    client.run.session().myData.update({{"stripecard", "card_1"}, {"email", "ann@example.test"}});
    client.run.app->qx().FadeOut(400, "eventsetup");
    client.run.step(1500);
    ASSERT_EQ(client.run.scene(), "eventsetup");
    EXPECT_TRUE(client.run.h.shows("Tue Jan 5  6:00 PM" + zone + " ( 3 Hours )"));
    auto* details = dynamic_cast<engine::ScrollView*>(client.run.h.findId("eventDetails").get());
    ASSERT_NE(details, nullptr);
    details->scrollToPosition(-10000, 0);
    client.tapId("placeOrder", 10);
    const auto* create = client.run.fake().last("callFunction:createEvent");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->params["eventSeconds"], client_testing::kNow + 6 * 3600);
  }
}

TEST(OneBooking, TheOpenedEventKeepsThePlacesClock) {
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.zone);
    client_testing::ClientRun client;
    ASSERT_TRUE(client.run.h.device().setTimeZone(device.zone));
    client.startOnEvents();
    client.answerEvents(client_testing::eventList({client_testing::event("e1", kStart, kLosAngeles)}));
    client.tapId("event1", 1500);
    ASSERT_EQ(client.run.scene(), "eventsetup");
    const json& setup = client.run.session().setup_Event;
    EXPECT_EQ(setup["time"], (json{{"weekday", 4}, {"month", 1}, {"day", 6}, {"hour", 18}, {"minutes", 30}}));
    EXPECT_TRUE(client.run.h.shows("Wed Jan 6  6:30 PM" + std::string(device.named) + " ( 4 Hours )"));
  }
}

TEST(OneBooking, TheGuardSeesThePlacesTimeOnEveryDevice) {
  using guard_testing::job;
  using guard_testing::jobList;
  for (const Device& device : kDevices) {
    SCOPED_TRACE(device.zone);
    const std::string zone = device.named;
    guard_testing::GuardRun g;
    ASSERT_TRUE(g.run.h.device().setTimeZone(device.zone));
    json guard = app_testing::kGuardApproved;
    guard["email"] = "bo@example.test";
    g.run.startToMenu();
    g.run.session().refresheventdata = true;
    app_testing::signInAs(g.run, guard);
    g.answerJobs(jobList({job("a", kStart, kLosAngeles)}));
    EXPECT_TRUE(g.run.h.shows("Jan 6 6:30 PM" + zone + " ( 4 Hours )")) << "the offer";

    ASSERT_TRUE(g.press("accept"));
    ASSERT_TRUE(g.run.fake().answerFunction("acceptjob", "Accepted"));
    g.settle();
    const auto* mail = g.run.fake().last("callFunction:guardacceptemail");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->params["eventdate"], "Wed Jan 6  6:30 PM" + zone);
    ASSERT_TRUE(g.run.fake().answerFunction("guardacceptemail", "sent"));
    g.settle();

    g.run.app->gotoScene("accepted");
    g.settle();
    if (g.run.fake().count("callFunction:getJobs") > 1) g.answerJobs(jobList({job("a", kStart, kLosAngeles)}, {"a"}));
    EXPECT_TRUE(g.run.h.shows("Jan 6 6:30 PM" + zone + " ( 4 Hours )")) << "the accepted job";
    ASSERT_TRUE(g.press("jobCard"));
    ASSERT_EQ(g.run.scene(), "jobdetails");
    EXPECT_EQ(shownText(g.run, "date"), "Wed Jan 6  6:30 PM" + zone + " ( 4 Hours )");
  }
}

}  // namespace

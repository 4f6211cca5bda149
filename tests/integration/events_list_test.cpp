// A Client's events list against the local backend: two events made there
// with "createEvent" come back from "getEvents" and show on the app's own
// events list with the date line of the event's place and their countdowns,
// whatever the device's zone.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/calendar/zone_calendar.hpp"
#include "tests/integration/live_app.hpp"
#include "tests/integration/live_backend.hpp"

namespace {

using nlohmann::json;

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

// The list date line of an instant in Los Angeles, the events' place, as a
// device elsewhere shows it: the place's zone named after the time.
std::string losAngelesLine(std::int64_t instant, int hours) {
  const zones::ZoneCalendar place("America/Los_Angeles");
  const port::DateFields at = place.localFields(instant);
  const int hour12 = at.hour % 12 == 0 ? 12 : at.hour % 12;
  char line[64];
  std::snprintf(line, sizeof line, "%s %d %d:%02d %s %s ( %d Hours )", kMonths[at.month - 1], at.day, hour12,
                at.minute, at.hour < 12 ? "AM" : "PM", at.isDst ? "PDT" : "PST", hours);
  return line;
}

class EventsListAgainstBackend : public integration::LiveAppTest {};

TEST_F(EventsListAgainstBackend, AClientSeesItsTwoEventsWithTheirDateLinesAndCountdowns) {
  if (IsSkipped()) return;
  integration::Account client = live().makeClient();
  ASSERT_FALSE(client.id.empty());
  const auto now = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
  // Half a minute more than the countdowns below, so that the seconds
  // between here and the fetch do not change what they read.
  const std::int64_t soon = now + 26 * 3600 + 30 * 60 + 30;  // 1 Day 2 Hrs 30 Mins
  const std::int64_t later = now + 3 * 86400 + 4 * 3600 + 15 * 60 + 30;
  for (const auto& [start, hours] : {std::pair{soon, 4}, std::pair{later, 7}}) {
    const double seconds = static_cast<double>(start);
    const auto made = live().call(client, "createEvent",
                                  live().eventParams(client, {{"eventSeconds", seconds},
                                                              {"eventDate", backend::date(seconds)},
                                                              {"eventLength", hours}}));
    ASSERT_TRUE(made.ok()) << made.errorText();
    live().keepTrackOf("ClientEvent", made.response["result"].value("objectId", ""));
  }

  sim::SimConfig config;
  config.timeZone = "Asia/Tokyo";  // far from the events' place
  launch(config);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(h->tapId("signin"));
  ASSERT_TRUE(run->waitFor([&] { return h->driver().sceneName() == "signin" && app->qx().curtainAlpha() == 0; }));
  ASSERT_TRUE(h->fillIn("Email Address", client.email));
  ASSERT_TRUE(h->fillIn("Password", client.password));
  ASSERT_TRUE(h->tapId("done"));
  ASSERT_TRUE(run->waitFor([&] { return h->driver().findId("event2") != nullptr && !app->qx().isWaiting(); }))
      << h->dump();

  EXPECT_EQ(h->driver().sceneName(), "showevents");
  EXPECT_EQ(app->session().myEventData.size(), 3u) << "two events and the server's time";
  EXPECT_EQ(app->session().myEventData[0].value("timeZone", 0),
            zones::ZoneCalendar("America/Los_Angeles").utcOffsetSeconds(soon))
      << "the place's offset at the start";
  for (const std::string& text : {losAngelesLine(soon, 4), losAngelesLine(later, 7), std::string("1 Day 2 Hrs 30 Mins"),
                                  std::string("3 Day 4 Hrs 15 Mins")}) {
    EXPECT_TRUE(h->shows(text)) << text << "\n" << h->dump();
  }
  EXPECT_EQ(h->driver().findTextContaining("IN PROGRESS"), nullptr);
}

}  // namespace

#pragma once

// The app on the simulated device (Los Angeles, 5 January 2027 at noon)
// with a Client signed in and the real events list, new-event form and
// date picker; the screens that follow them are stand-ins that log their
// phases.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/client/addevent.hpp"
#include "screens/client/setdate.hpp"
#include "screens/client/showevents.hpp"
#include "tests/core/app_fixture.hpp"

namespace client_testing {

using app_testing::AppRun;
using nlohmann::json;

// 2027-01-05 12:00 in Los Angeles, the device's start.
inline constexpr std::int64_t kNow = 1'799'179'200;

inline const json kConfig = {{"guardPrice", 35}, {"executivePrice", 55}, {"armedPrice", 65}};

// An event as "getEvents" lists it; `changes` replace fields.
inline json event(const std::string& id, std::int64_t eventSeconds, json changes = json::object()) {
  json entry = {{"objectId", id},
                {"guardType", 1},
                {"numGuards", 2},
                {"streetDetail", "200"},
                {"street", "N Spring St"},
                {"city", "Los Angeles"},
                {"cityDetail", "Downtown"},
                {"region", "CA"},
                {"regionDetail", "Los Angeles County"},
                {"country", "US"},
                {"postalCode", "90012"},
                {"location", {{"__type", "GeoPoint"}, {"latitude", 34.0537}, {"longitude", -118.2428}}},
                {"eventSeconds", eventSeconds},
                {"timeZone", -28800},
                {"eventLength", 4},
                {"jobType", 2},
                {"status", "Pending"},
                {"baseCost", 35},
                {"attire", 3},
                {"CPR", "Yes"},
                {"language", {"English"}},
                {"gender", "Male"},
                {"clientNotes", "Side door"}};
  entry.update(changes);
  return entry;
}

// The list with its trailing server-time entry.
inline json eventList(json events, double servertime = kNow + 0.75) {
  events.push_back({{"servertime", servertime}});
  return events;
}

class ClientRun {
 public:
  explicit ClientRun(sim::SimConfig config = {}) : run(std::move(config)) {
    real<screens::ShowEvents>("showevents");
    real<screens::AddEvent>("addevent");
    real<screens::SetDate>("setdate");
  }

  // Started to the menu, then signed in as a Client and on its events list,
  // its first fetch pending.
  void startOnEvents() {
    run.startToMenu();
    core::Session& s = run.session();
    s.myData = app_testing::kClient;
    s.app_config = kConfig;
    s.refresheventdata = true;
    run.fake().setSessionToken("r:ann");
    run.app->qx().FadeOut(400, "showevents");
    run.step(1000);
    ASSERT_EQ(run.scene(), "showevents");
  }
  // Answers the pending "getEvents" and lets the list fade in.
  void answerEvents(const json& list) {
    ASSERT_TRUE(run.fake().answerFunction("getEvents", list));
    run.step(1100);
  }

  std::string waitText() {
    const auto* overlay = run.app->qx().waitOverlay();
    return overlay != nullptr && overlay->isShown() ? overlay->text()->text() : std::string{};
  }
  bool clockRunning() { return run.h.runtime().timers().isActive(run.session().eTimer); }
  const sim::AlertRecord* alert() { return run.h.ui().topAlert(); }
  bool alertOpen(const std::string& title) {
    const auto* top = alert();
    return top != nullptr && top->isOpen() && top->spec.title == title;
  }
  // A tap and a moment for what it starts (no settling: the clock may run).
  void tapId(const std::string& id, port::Millis after = 1000) {
    ASSERT_TRUE(run.h.tapId(id)) << id;
    run.step(after);
  }

  AppRun run;

 private:
  template <class Screen>
  void real(const std::string& name) {
    run.app->scenes().add(name, [this] { return std::make_unique<Screen>(*run.app); });
  }
};

}  // namespace client_testing

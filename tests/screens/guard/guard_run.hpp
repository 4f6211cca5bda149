#pragma once

// The app with its own drawer and notification handling and the real job
// screens (showjobs, accepted, jobdetails) on the simulated device, with the
// guard signed in; the backend scripted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/guard/accepted.hpp"
#include "screens/guard/jobdetails.hpp"
#include "screens/guard/showjobs.hpp"
#include "tests/core/real_parts.hpp"

namespace guard_testing {

using app_testing::AppRun;
using nlohmann::json;

// The device's clock at start: 2027-01-05 12:00 in Los Angeles.
inline constexpr std::int64_t kNow = 1799179200;
inline constexpr std::int64_t kHour = 3600;
inline constexpr std::int64_t kDay = 86400;

inline json job(const std::string& id, std::int64_t start, json extra = json::object()) {
  json record = {{"objectId", id},  {"eventSeconds", start}, {"eventLength", 4},   {"numGuards", 2},
                 {"guardType", 1},  {"jobType", 2},          {"attire", 3},        {"baseCost", 30},
                 {"status", "Pending"}, {"timeZone", -28800}, {"streetDetail", "12"}, {"street", "Main St"},
                 {"city", "Burbank"}, {"region", "CA"},      {"postalCode", "91502"}, {"CPR", "No"},
                 {"language", {"English"}}};
  record.update(extra);
  return record;
}

// A "getJobs" answer: the jobs, the server's time, their ids, the accepted ids.
inline json jobList(const std::vector<json>& jobs, const std::vector<std::string>& accepted = {},
                    double servertime = kNow) {
  json list = json::array();
  json ids = json::array();
  for (const json& entry : jobs) {
    list.push_back(entry);
    ids.push_back(entry["objectId"]);
  }
  list.push_back({{"servertime", servertime}});
  list.push_back(ids);
  list.push_back(accepted);
  return list;
}

inline json userPointer(const std::string& id) {
  return {{"__type", "Pointer"}, {"className", "_User"}, {"objectId", id}};
}
inline json eventPointer(const std::string& id) {
  return {{"__type", "Pointer"}, {"className", "ClientEvent"}, {"objectId", id}};
}

class GuardRun {
 public:
  explicit GuardRun(sim::SimConfig config = {}) : run(std::move(config)) {
    app_testing::useRealParts(run);
    real<screens::ShowJobs>("showjobs");
    real<screens::Accepted>("accepted");
    real<screens::JobDetails>("jobdetails");
  }

  // Started to the menu, then signed in as `user` (an approved guard lands
  // on showjobs, which starts loading its list).
  void signIn(const json& user = app_testing::kGuardApproved) {
    run.startToMenu();
    run.session().refresheventdata = true;  // as every sign-in sets it
    app_testing::signInAs(run, user);
  }

  // Signed in, on showjobs with this list loaded.
  void onJobs(const json& list) {
    signIn();
    ASSERT_EQ(run.scene(), "showjobs");
    answerJobs(list);
  }
  void answerJobs(const json& list) {
    ASSERT_TRUE(run.fake().answerFunction("getJobs", list)) << run.fake().pendingNames();
    settle();
  }
  // Lets what is under way run out, short of the countdown clock's next
  // minute (which would keep a plain settle going for its whole limit).
  void settle() { run.h.settle(5'000); }

  // The texts of the countdown lines of the cards shown, top to bottom.
  std::vector<std::string> countdowns() { return textsOf("countdown"); }
  int cards() { return static_cast<int>(countdowns().size()); }
  int shownWithId(const std::string& id) {
    int count = 0;
    forEachShown(id, [&count](const engine::DisplayObject&) { ++count; });
    return count;
  }
  bool emptyImageShown() { return shownWithId("emptyList") == 1; }
  // The "cancelled@2x" stamps shown.
  int stamps() { return shownWithId("cancelled"); }

  std::string waitText() {
    const auto* overlay = run.app->qx().waitOverlay();
    return overlay != nullptr && overlay->isShown() ? overlay->text()->text() : std::string{};
  }
  const sim::AlertRecord* alert() { return run.h.ui().topAlert(); }
  // Taps the nth (from 0, top to bottom) shown object of that id and lets
  // what it starts run out.
  bool press(const std::string& id, int nth = 0) {
    std::vector<engine::DisplayPtr> found;
    forEachShown(id, [&found](const engine::DisplayObject& object) {
      found.push_back(std::const_pointer_cast<engine::DisplayObject>(object.shared_from_this()));
    });
    if (nth >= static_cast<int>(found.size())) {
      ADD_FAILURE() << "no " << nth << "th \"" << id << "\" shown\n" << run.h.dump();
      return false;
    }
    const bool tapped = run.h.driver().tap(*found[static_cast<std::size_t>(nth)]);
    settle();
    return tapped;
  }
  bool clockRunning() { return run.h.runtime().timers().isActive(run.session().eTimer); }

  AppRun run;

  std::vector<std::string> textsOf(const std::string& id) {
    std::vector<std::string> texts;
    forEachShown(id, [&texts](const engine::DisplayObject& object) { texts.push_back(object.describe()); });
    return texts;
  }
  void forEachShown(const std::string& id, const std::function<void(const engine::DisplayObject&)>& fn) {
    for (const engine::DisplayPtr& object :
         run.h.driver().findAll([&id](const engine::DisplayObject& o) { return o.id() == id; })) {
      fn(*object);
    }
  }

 private:
  template <class Screen>
  void real(const std::string& name) {
    run.app->scenes().add(name, [this] { return std::make_unique<Screen>(*run.app); });
  }
};

}  // namespace guard_testing

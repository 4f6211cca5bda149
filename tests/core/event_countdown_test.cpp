// The minute clock of the event and job lists: which entries a tick counts
// down for each user kind and list length, which screen it asks to redraw,
// who starts and stops it, and the reload of the job lists after a
// notification on each screen.

#include "core/event_countdown.hpp"

#include <gtest/gtest.h>

#include "tests/core/app_fixture.hpp"

namespace {

using app_testing::AppRun;
using app_testing::kClient;
using app_testing::kGuardApproved;
using nlohmann::json;

// A list screen that counts the calls the clock and the notifications make.
struct Counts {
  int redraws = 0;
  int reloads = 0;
};

// Implements both list interfaces whatever name it is registered under. A count of 0 on a screen
// such as jobdetails therefore shows that the screen's name decides, not what the scene is able to
// do.
class CountingList final : public engine::Scene, public core::CountdownList, public core::JobsList {
 public:
  explicit CountingList(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}
  void updateEventTime() override { ++counts_->redraws; }
  void UpdateJobs() override { ++counts_->reloads; }

 private:
  // Shared with the fixture, so the counts outlive the scene and carry on when the screen is
  // opened again.
  std::shared_ptr<Counts> counts_;
};

const char* const kListScreens[] = {"showevents", "showjobs", "accepted", "jobdetails", "approval", "thankyou"};

struct Clock : ::testing::Test {
  // Starts the app with the plain placeholders first, then registers counting scenes under the
  // list names, so that later moves to them build these instead.
  Clock() {
    run.startToMenu();
    for (const char* name : kListScreens) {
      auto shared = std::make_shared<Counts>();
      counts[name] = shared;
      run.h.scenes().add(name, [shared] { return std::make_unique<CountingList>(shared); });
    }
  }

  // Opens a screen as the given user. The user is set first, since the user kind decides how many
  // closing entries a tick leaves alone.
  void on(const std::string& screen, const json& user) {
    run.session().myData = user;
    run.h.scenes().gotoScene(screen);
    run.step();  // a plain change; no settling while the clock may run
    ASSERT_EQ(run.scene(), screen);
  }

  // A list of `events` entries with diff 1000, 2000, ... and `trailing`
  // closing entries as the backend sends them.
  static json list(int events, int trailing) {
    // Client lists close with the server time alone, guard lists with two empty arrays after it.
    // So list(2, 3) has five entries, of which just the first two, with diff 1000 and 2000, are
    // events.
    json entries = json::array();
    for (int i = 1; i <= events; ++i) entries.push_back({{"objectId", "e" + std::to_string(i)}, {"diff", 1000 * i}});
    entries.push_back({{"servertime", 1.8e9}});
    if (trailing == 3) {
      entries.push_back(json::array());
      entries.push_back(json::array());
    }
    return entries;
  }
  // Entries without a diff become null rather than being skipped, so positions still line up when
  // two lists are compared.
  static std::vector<json> diffs(const json& entries) {
    std::vector<json> found;
    for (const json& entry : entries) {
      found.push_back(entry.is_object() && entry.contains("diff") ? entry["diff"] : json());
    }
    return found;
  }

  bool running() { return run.h.runtime().timers().isActive(run.session().eTimer); }

  AppRun run;
  std::map<std::string, std::shared_ptr<Counts>> counts;
};

TEST_F(Clock, ATickLowersEveryEventButTheTrailingEntries) {
  struct Row {
    const char* what;
    json user;
    const char* screen;
    int events;
    int trailing;
  };
  const Row rows[] = {
      {"client list without events", kClient, "showevents", 0, 1},
      {"client list of 5 entries", kClient, "showevents", 4, 1},
      {"client list of 2 entries", kClient, "showevents", 1, 1},
      {"guard list without jobs", kGuardApproved, "showjobs", 0, 3},
      {"guard list of 5 entries", kGuardApproved, "showjobs", 2, 3},
      {"guard list on the accepted jobs", kGuardApproved, "accepted", 3, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    on(row.screen, row.user);
    const json before = list(row.events, row.trailing);
    run.session().myEventData = before;
    // The counts run on from row to row, and several rows use the same screen, so only the
    // difference tells what this row did.
    const int redrawsBefore = counts[row.screen]->redraws;
    core::setEventCoundown(*run.app);

    // Stops one millisecond short of the period, so that the next step shows the tick falls
    // exactly on it.
    run.step(core::kCountdownPeriod - 1);
    EXPECT_EQ(run.session().myEventData, before) << "not before the minute is up";
    run.step(1);
    json expected = before;
    // The diffs are in seconds, so a tick takes off 60: 1000 becomes 940 and 2000 becomes 1940.
    for (int i = 0; i < row.events; ++i) expected[i]["diff"] = 1000 * (i + 1) - 60;
    EXPECT_EQ(diffs(run.session().myEventData), diffs(expected));
    EXPECT_EQ(run.session().myEventData.back(), before.back()) << "trailing entries stay as they are";
    // One redraw for the whole list, not one for each event, and none if there was nothing to
    // count down.
    EXPECT_EQ(counts[row.screen]->redraws - redrawsBefore, row.events > 0 ? 1 : 0);

    run.step(core::kCountdownPeriod);
    if (row.events > 0) {
      EXPECT_EQ(run.session().myEventData[0]["diff"], 1000 - 120) << "and once more a minute later";
    }
    // The next row starts the clock again; if this one were still running, its list would go down
    // twice a minute.
    core::stopEventCoundown(*run.app);
  }
}

TEST_F(Clock, OnAnyOtherScreenTheTimesGoDownAndNoScreenIsCalled) {
  on("jobdetails", kGuardApproved);
  run.session().myEventData = list(2, 3);
  core::setEventCoundown(*run.app);
  // Three ticks take 180 off each event, so 1000 is 820 and 2000 is 1820 while the guard is away
  // from the list.
  run.step(core::kCountdownPeriod * 3);
  EXPECT_EQ(run.session().myEventData[0]["diff"], 1000 - 180);
  EXPECT_EQ(run.session().myEventData[1]["diff"], 2000 - 180);
  for (const auto& [name, count] : counts) EXPECT_EQ(count->redraws, 0) << name;

  // Back on the list, the next tick redraws it.
  on("showjobs", kGuardApproved);
  // The clock was never restarted: this is its fourth tick, which brings the first event to 760,
  // and the only one to redraw.
  run.step(core::kCountdownPeriod);
  EXPECT_EQ(counts["showjobs"]->redraws, 1);
  EXPECT_EQ(run.session().myEventData[0]["diff"], 1000 - 240);
}

TEST_F(Clock, StopCancelsTheTimerAndASuspendStopsIt) {
  on("showevents", kClient);
  run.session().myEventData = list(1, 1);
  core::stopEventCoundown(*run.app);  // nothing running: nothing happens
  EXPECT_FALSE(run.session().eTimer.valid());

  core::setEventCoundown(*run.app);
  EXPECT_TRUE(running());
  core::stopEventCoundown(*run.app);
  // Stopping also clears the handle in the session, so valid() tells whether a clock was set
  // without asking the timers.
  EXPECT_FALSE(run.session().eTimer.valid());
  run.step(core::kCountdownPeriod * 2);
  EXPECT_EQ(run.session().myEventData[0]["diff"], 1000);

  core::setEventCoundown(*run.app);
  // The event reaches the app through the device, as a real suspend would; the step lets it be
  // handled before the timer is checked.
  run.h.device().deliver(port::LifecycleEvent::Suspend);
  run.step();
  EXPECT_FALSE(running());
  EXPECT_FALSE(run.session().eTimer.valid());
}

TEST_F(Clock, ASecondStartWithoutAStopRunsTwoTimers) {
  // Why every list stops the clock before it starts it.
  on("showevents", kClient);
  run.session().myEventData = list(1, 1);
  core::setEventCoundown(*run.app);
  // The session has room for one timer handle, so a later stop could reach only one of the two.
  // Both tick meanwhile: after a minute the diff is 880 instead of 940, with two redraws.
  core::setEventCoundown(*run.app);
  run.step(core::kCountdownPeriod);
  EXPECT_EQ(run.session().myEventData[0]["diff"], 1000 - 120);
  EXPECT_EQ(counts["showevents"]->redraws, 2);
}

TEST_F(Clock, ReloadAfterANotificationByScreen) {
  struct Row {
    const char* screen;
    int reloads;             // UpdateJobs on that screen
    const char* landsOn;
  };
  // The two job lists reload in place. Approval is left for the jobs list, without a reload call
  // on approval itself, and the other screens stay as they are.
  const Row rows[] = {
      {"showjobs", 1, "showjobs"}, {"accepted", 1, "accepted"},   {"approval", 0, "showjobs"},
      {"thankyou", 0, "thankyou"}, {"showevents", 0, "showevents"}, {"jobdetails", 0, "jobdetails"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    on(row.screen, kGuardApproved);
    // Cleared first, so that a true value afterwards can only come from the call under test.
    run.session().refresheventdata = false;
    const int before = counts[row.screen]->reloads;
    core::mytestfunction(*run.app);
    run.step();
    EXPECT_EQ(counts[row.screen]->reloads - before, row.reloads);
    EXPECT_EQ(run.scene(), row.landsOn);
    // The std::string makes this compare the text; two plain character pointers would be compared
    // by address.
    EXPECT_EQ(run.session().refresheventdata, row.screen == std::string("approval"))
        << "the jobs list opened from approval loads afresh";
  }
}

}  // namespace

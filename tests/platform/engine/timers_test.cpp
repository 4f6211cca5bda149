#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/lifetime.hpp"
#include "platform/engine/timers.hpp"
#include "platform/sim/sim_loop.hpp"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Timers on the simulated device's loop.
class TimersTest : public ::testing::Test {
 protected:
  std::function<void()> note(const std::string& what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(loop.uptimeMs())); };
  }

  sim::SimLoop loop{sim::SimLoop::Mode::Virtual, 1.8e9};
  Timers timers{loop};
  Lines log;
};

// A loop whose clock can move without running what falls due meanwhile: a
// loop that was busy and is late. The simulated device's loop runs every
// task at its due time, so it cannot be late; this one stands in for it.
class LateLoop final : public port::EventLoop {
 public:
  port::Millis uptimeMs() const override { return now_; }
  double wallClock() const override { return 1.7e9 + static_cast<double>(now_) / 1000; }
  port::TaskId postAt(port::Millis at, port::Task task) override {
    const port::TaskId id = nextId_++;
    tasks_.emplace(Key{at, id}, std::move(task));
    return id;
  }
  void cancel(port::TaskId id) override {
    std::erase_if(tasks_, [id](const auto& entry) { return entry.first.second == id; });
  }

  // Runs every task due up to `until`, each at its own due time or now,
  // whichever is later, and leaves the clock at `until`.
  void runUntil(port::Millis until) {
    while (!tasks_.empty() && tasks_.begin()->first.first <= until) {
      auto it = tasks_.begin();
      now_ = std::max(now_, it->first.first);
      port::Task task = std::move(it->second);
      tasks_.erase(it);
      task();
    }
    now_ = std::max(now_, until);
  }
  // Moves the clock without running anything.
  void jumpTo(port::Millis at) { now_ = at; }

 private:
  using Key = std::pair<port::Millis, port::TaskId>;
  port::Millis now_ = 0;
  port::TaskId nextId_ = 1;
  std::map<Key, port::Task> tasks_;
};

TEST_F(TimersTest, OneShotsRunInOrderOfTheirDueTime) {
  timers.after(300, note("c"));
  const TimerHandle b = timers.after(200, note("b"));
  timers.after(100, note("a"));
  timers.after(200, note("b2"));  // due with b, posted after it
  EXPECT_EQ(timers.activeCount(), 4u);
  EXPECT_TRUE(timers.isActive(b));
  loop.advance(250);
  EXPECT_EQ(log, (Lines{"a@100", "b@200", "b2@200"}));
  EXPECT_FALSE(timers.isActive(b));
  loop.advance(1000);
  EXPECT_EQ(log.back(), "c@300");
  EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TimersTest, RepeatingTimersStopAfterTheirIterations) {
  const TimerHandle handle = timers.every(100, note("tick"), 3);
  loop.advance(1000);
  EXPECT_EQ(log, (Lines{"tick@100", "tick@200", "tick@300"}));
  EXPECT_FALSE(timers.isActive(handle));
  EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(LateTimers, RepeatingTimersKeepTheirRhythmWhenTheLoopIsLate) {
  LateLoop loop;
  Timers timers{loop};
  Lines log;
  timers.every(100, [&] { log.push_back("tick@" + std::to_string(loop.uptimeMs())); });
  loop.runUntil(100);
  loop.jumpTo(170);  // the loop was busy: the next call is due at 200 all the same
  loop.runUntil(450);
  EXPECT_EQ(log, (Lines{"tick@100", "tick@200", "tick@300", "tick@400"}));
  // Very late: the missed calls run at once, then the rhythm goes on.
  loop.jumpTo(730);
  loop.runUntil(800);
  EXPECT_EQ(log.size(), 8u);
  EXPECT_EQ(log.back(), "tick@800");
}

TEST_F(TimersTest, ATimerCanCancelItselfFromItsCallback) {
  TimerHandle handle;
  int calls = 0;
  handle = timers.every(50, [&] {
    if (++calls == 2) timers.cancel(handle);
  });
  loop.advance(1000);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(timers.isActive(handle));
  EXPECT_EQ(loop.pendingCount(), 0u);

  // And a one-shot cancelling itself in its own call changes nothing.
  TimerHandle once;
  once = timers.after(10, [&] { timers.cancel(once); ++calls; });
  loop.advance(100);
  EXPECT_EQ(calls, 3);
}

TEST_F(TimersTest, CallbacksMayStartAndCancelOtherTimers) {
  TimerHandle later = timers.after(200, note("later"));
  timers.after(100, [&] {
    timers.cancel(later);
    timers.after(50, note("follow-up"));
  });
  loop.advance(1000);
  EXPECT_EQ(log, Lines{"follow-up@150"});
  timers.cancel(later);   // ended: nothing
  timers.cancel(TimerHandle{});
}

TEST_F(TimersTest, AnOwnersEndCancelsItsTimers) {
  Lifetime screen;
  timers.every(100, note("owned"), 0, &screen);
  timers.after(150, note("free"));
  loop.advance(120);
  screen.end();
  loop.advance(1000);
  EXPECT_EQ(log, (Lines{"owned@100", "free@150"}));
  EXPECT_EQ(loop.pendingCount(), 0u);

  // An owner that has ended already: the timer never runs.
  const TimerHandle dead = timers.after(10, note("dead"), &screen);
  EXPECT_FALSE(timers.isActive(dead));
  loop.advance(100);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimersTest, AnOwnerOutlivingTheTimersTouchesNothing) {
  Lifetime owner;
  {
    Timers shortLived(loop);
    shortLived.every(10, note("x"), 0, &owner);
    loop.advance(25);
  }
  EXPECT_EQ(loop.pendingCount(), 0u);  // its loop tasks went with it
  owner.end();                    // must not reach the destroyed timers
  loop.advance(100);
  EXPECT_EQ(log, (Lines{"x@10", "x@20"}));
}

TEST(Lifetime, EndRunsActionsOnceAndKillsGuards) {
  Lifetime life;
  int ended = 0;
  int calls = 0;
  life.onEnd([&] { ++ended; });
  auto guarded = life.guard([&](int by) { calls += by; });
  guarded(2);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(life.alive());

  life.end();
  life.end();
  EXPECT_FALSE(life.alive());
  EXPECT_EQ(ended, 1);
  guarded(5);
  EXPECT_EQ(calls, 2);

  life.onEnd([&] { ended += 10; });  // ended already: runs at once
  EXPECT_EQ(ended, 11);

  life.renew();
  EXPECT_TRUE(life.alive());
  guarded(5);  // guarded before: stays dead
  EXPECT_EQ(calls, 2);
  auto fresh = life.guard([&] { ++calls; });
  fresh();
  EXPECT_EQ(calls, 3);
}

TEST(Lifetime, DestructionEnds) {
  int ended = 0;
  std::function<void()> guarded;
  {
    Lifetime life;
    life.onEnd([&] { ++ended; });
    guarded = life.guard([&] { ended += 100; });
  }
  EXPECT_EQ(ended, 1);
  guarded();
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace engine

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/lifetime.hpp"
#include "platform/engine/timers.hpp"
#include "tests/platform/engine/engine_fakes.hpp"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class TimersTest : public ::testing::Test {
 protected:
  std::function<void()> note(const std::string& what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(loop.uptimeMs())); };
  }

  test::ManualLoop loop;
  Timers timers{loop};
  Lines log;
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
  EXPECT_EQ(loop.pending(), 0u);
}

TEST_F(TimersTest, RepeatingTimersKeepTheirRhythmWhenTheLoopIsLate) {
  timers.every(100, note("tick"));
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
  EXPECT_EQ(loop.pending(), 0u);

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
  EXPECT_EQ(loop.pending(), 0u);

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
  EXPECT_EQ(loop.pending(), 0u);  // its loop tasks went with it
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

/*
 * Checks the order in which the simulated loop runs tasks and frame pulses, and where its clock
 * stands when a run call returns. The VirtualLoop tests use simulated time, so they can assert
 * exact milliseconds; the two RealTimeLoop tests wait on the machine's clock and assert only
 * bounds. Tasks and the frame sink append to one shared log, stamped with the uptime at which they
 * ran, and the order of that log is the main result compared.
 */
#include "platform/sim/sim_loop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using sim::SimLoop;

struct VirtualLoop : ::testing::Test {
  // The wall clock starts at a large value while the uptime starts at 0, so a mix-up of the two
  // would show.
  SimLoop loop{SimLoop::Mode::Virtual, 1'000'000.0};
  std::vector<std::string> log;

  void SetUp() override {
    loop.setFrameSink([this] { log.push_back("frame@" + std::to_string(loop.uptimeMs())); });
  }
  port::Task note(std::string name) {
    // The uptime is read when the task runs, not when it is made, so the log shows the real run
    // time and not the time asked for.
    return [this, name] { log.push_back(name + "@" + std::to_string(loop.uptimeMs())); };
  }
};

TEST_F(VirtualLoop, RunsTasksAndFramesInTimeOrderWithTiesInPostOrder) {
  loop.postAt(20, note("late"));
  loop.postAt(16, note("first16"));
  loop.postAt(16, note("second16"));
  // Posted last but due at once, at 0, so it comes first in the log.
  loop.post(note("now"));
  loop.advance(40);

  // Frames fall at floor(k * 1000 / 60): 16, 33; a task due with a frame
  // runs before it.
  EXPECT_EQ(log, (std::vector<std::string>{"now@0", "first16@16", "second16@16", "frame@16",
                                           "late@20", "frame@33"}));
  // The clock goes on to the end of the span, although the last event was the frame at 33.
  EXPECT_EQ(loop.uptimeMs(), 40);
}

TEST_F(VirtualLoop, TaskPostedForNowOrThePastRunsAfterTasksAlreadyDue) {
  loop.postAt(10, [this] {
    log.push_back("a");
    loop.postAt(3, note("past"));  // taken as now: behind "b"
    loop.post(note("now"));
  });
  loop.postAt(10, note("b"));
  // The first frame is due at 16, so none appears in this log.
  loop.advance(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b@10", "past@10", "now@10"}));
}

TEST_F(VirtualLoop, CancelledTasksDoNotRunAndUnknownIdsAreIgnored) {
  const port::TaskId doomed = loop.postAt(5, note("doomed"));
  // Runs at 2, before the doomed task's time of 5, which also shows that a task may cancel another
  // from inside the loop.
  loop.postAt(2, [this, doomed] { loop.cancel(doomed); });
  loop.cancel(9999);
  loop.advance(10);
  loop.cancel(doomed);  // finished: ignored
  EXPECT_EQ(log, std::vector<std::string>{});
  EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(VirtualLoop, DeliversSixtyFramesASecondAtTheirDueTimes) {
  std::vector<port::Millis> at;
  loop.setFrameSink([&] { at.push_back(loop.uptimeMs()); });
  loop.advance(1000);
  ASSERT_EQ(at.size(), 60u);
  EXPECT_EQ(at[0], 16);
  EXPECT_EQ(at[1], 33);
  EXPECT_EQ(at[2], 50);
  // Frame 60 is due at exactly 1000, so the end of an advanced span is included.
  EXPECT_EQ(at[59], 1000);
  EXPECT_EQ(loop.frameCount(), 60u);
  // Split into small steps, the pulses come at the same times.
  loop.advance(7);
  // The clock goes 1000, 1007, 1017. Frame 61 is due at floor(61000 / 60) = 1016, inside this
  // second step.
  loop.advance(10);
  EXPECT_EQ(at.back(), 1016);
}

TEST_F(VirtualLoop, RunUntilIdleStopsWhenNothingIsPending) {
  loop.postAt(250, note("last"));
  EXPECT_TRUE(loop.runUntilIdle(1000));
  EXPECT_EQ(loop.uptimeMs(), 250);
  // Frame pulses do not count as pending work, or the loop would never be idle. Frame 15 is also
  // due at 250, but the run ends after the task and before that pulse.
  EXPECT_EQ(log.back(), "last@250");
  EXPECT_TRUE(loop.runUntilIdle(1000));  // already idle: the clock stays
  EXPECT_EQ(loop.uptimeMs(), 250);
}

TEST_F(VirtualLoop, RunUntilIdleStopsAtTheLimitWithARepeatingTask) {
  int runs = 0;
  std::function<void()> tick = [&] {
    ++runs;
    // Each run posts the next one, so something is always pending and only the limit can end the
    // run.
    loop.postAt(loop.uptimeMs() + 100, tick);
  };
  loop.postAt(100, tick);
  EXPECT_FALSE(loop.runUntilIdle(1050));
  EXPECT_EQ(loop.uptimeMs(), 1050);
  // Runs fall at 100, 200 and so on to 1000; the next, at 1100, is past the limit.
  EXPECT_EQ(runs, 10);
}

TEST_F(VirtualLoop, RunUntilChecksTheConditionAfterEachStep) {
  bool done = false;
  loop.postAt(300, [&] { done = true; });
  // Due 1 ms after the condition turns true; a run that checked late would carry the clock past
  // 300.
  loop.postAt(301, note("after"));
  EXPECT_TRUE(loop.runUntil([&] { return done; }, 1000));
  EXPECT_EQ(loop.uptimeMs(), 300);
  // The limit counts from the current uptime: 300 + 50 = 350.
  EXPECT_FALSE(loop.runUntil([] { return false; }, 50));
  EXPECT_EQ(loop.uptimeMs(), 350);
}

TEST_F(VirtualLoop, WallClockMovesWithTheUptimeAndCanBeSet) {
  EXPECT_DOUBLE_EQ(loop.wallClock(), 1'000'000.0);
  loop.advance(1500);
  // Uptime is in milliseconds and the wall clock in seconds, so 1500 adds 1.5. Setting the wall
  // clock below leaves the uptime alone.
  EXPECT_DOUBLE_EQ(loop.wallClock(), 1'000'001.5);
  loop.setWallClock(2'000'000.0);
  loop.advance(500);
  EXPECT_DOUBLE_EQ(loop.wallClock(), 2'000'000.5);
  EXPECT_EQ(loop.uptimeMs(), 2000);
}

TEST_F(VirtualLoop, TasksPostedFromOtherThreadsRunOnTheDrivingThreadInOrder) {
  constexpr int kPerThread = 500;
  // Filled only by tasks that the loop runs, so it needs no lock as long as they stay on the
  // driving thread.
  std::vector<int> seen[2];
  const auto driver = std::this_thread::get_id();
  std::atomic<bool> wrongThread{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        loop.post([&, t, i] {
          if (std::this_thread::get_id() != driver) wrongThread = true;
          seen[t].push_back(i);
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // With both threads joined, all 1000 tasks are queued; advancing by 0 runs what is due without
  // moving the clock.
  loop.advance(0);
  EXPECT_FALSE(wrongThread);
  for (const auto& one : seen) {
    ASSERT_EQ(one.size(), static_cast<std::size_t>(kPerThread));
    // Order is promised only within one posting thread; how the two threads interleave is left
    // open.
    EXPECT_TRUE(std::is_sorted(one.begin(), one.end()));
  }
}

TEST(RealTimeLoop, WakesForATaskPostedFromAnotherThread) {
  SimLoop loop{SimLoop::Mode::RealTime, 0};
  std::atomic<bool> arrived{false};
  const auto started = std::chrono::steady_clock::now();
  std::thread network([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    loop.post([&] { arrived = true; });
  });
  const bool held = loop.runUntil([&] { return arrived.load(); }, 5000);
  network.join();
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(held);
  // A wait that slept through to its 5000 ms limit would fail here, so the post has to end it
  // early.
  EXPECT_LT(waited, std::chrono::seconds(4));
}

TEST(RealTimeLoop, AdvanceWaitsRealTimeAndPulsesFrames) {
  SimLoop loop{SimLoop::Mode::RealTime, 0};
  int frames = 0;
  loop.setFrameSink([&] { ++frames; });
  bool ran = false;
  loop.postAt(loop.uptimeMs() + 40, [&] { ran = true; });
  const port::Millis before = loop.uptimeMs();
  loop.advance(100);
  EXPECT_TRUE(ran);
  // Only a lower bound, because the system may wake the thread late.
  EXPECT_GE(loop.uptimeMs() - before, 100);
  EXPECT_GE(frames, 1);
  const double system = std::chrono::duration<double>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  // The loop was built with a start time of 0, yet it reports the system's time: in this mode the
  // wall clock follows the machine.
  EXPECT_NEAR(loop.wallClock(), system, 2.0);
}

}  // namespace

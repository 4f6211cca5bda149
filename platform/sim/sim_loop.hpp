#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/port/event_loop.hpp"

namespace sim {

// The simulated device's app thread and clocks.
//
// Virtual time (the default): the clock stands still until the test moves it.
// advance(ms) runs everything that falls due on the way in time order: posted
// tasks (timers are tasks too) and the frame pulse, 60 a second, frame k due
// at floor(k * 1000 / 60) ms of uptime (k from 1). Tasks due at the same
// moment run in the order they were posted, and before a frame due then.
//
// Real time: uptime follows the steady clock and the wall clock the system's;
// advance, runUntilIdle and runUntil wait for what falls due, woken by tasks
// posted from other threads (a network thread, say). Frames missed while a
// task ran long are dropped, not caught up.
//
// Tasks may be posted and cancelled from any thread; everything runs on the
// thread that calls advance, runUntilIdle or runUntil, one at a time. These
// three must not be called from inside a task.
class SimLoop final : public port::EventLoop {
 public:
  enum class Mode { Virtual, RealTime };

  // `startWallClock` is where the virtual wall clock starts; in real time
  // the wall clock is the system's until setWallClock moves it.
  SimLoop(Mode mode, double startWallClock);
  SimLoop(const SimLoop&) = delete;
  SimLoop& operator=(const SimLoop&) = delete;
  ~SimLoop() override;

  port::Millis uptimeMs() const override;
  double wallClock() const override;
  // A time already past is taken as now.
  port::TaskId postAt(port::Millis at, port::Task task) override;
  void cancel(port::TaskId id) override;

  Mode mode() const { return mode_; }
  // Moves the wall clock (not the uptime) so that it reads `epochSeconds` now.
  void setWallClock(double epochSeconds);
  // Called at each frame pulse, on the app thread.
  void setFrameSink(std::function<void()> sink) { frameSink_ = std::move(sink); }

  // Runs all that falls due in the next `ms`; the clock then stands `ms` later.
  void advance(port::Millis ms);
  // Runs until no posted task remains, at most `limitMs` (frames run
  // meanwhile but are not pending work). True when it went idle; else the
  // clock stands at the limit, so a repeating timer cannot run forever.
  bool runUntilIdle(port::Millis limitMs);
  // Runs until `done` holds, checked before and after every task and frame,
  // at most `timeoutMs`. True when it holds.
  bool runUntil(const std::function<bool()>& done, port::Millis timeoutMs);

  std::size_t pendingCount() const;
  // When the earliest pending task is due; -1 when none is.
  port::Millis nextTaskDue() const;
  // Frame pulses delivered so far.
  std::uint64_t frameCount() const { return framesRun_; }

 private:
  using Key = std::pair<port::Millis, port::TaskId>;  // due time, then post order

  // Runs the next task or frame due at or before `deadline`; false when
  // there is none (in real time: once the deadline has passed).
  bool step(port::Millis deadline);
  bool stepVirtual(port::Millis deadline);
  bool stepRealTime(port::Millis deadline);
  void runFrame();
  port::Millis steadyUptime() const;
  static port::Millis frameDue(std::uint64_t frame);
  void enter();
  void leave() { running_ = false; }
  void settleClock(port::Millis deadline);

  const Mode mode_;
  const std::chrono::steady_clock::time_point start_;
  std::atomic<port::Millis> now_{0};          // virtual uptime
  // Virtual: the wall clock at uptime 0. Real time: the shift from the
  // system's clock.
  std::atomic<double> wallBase_{0};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<Key, port::Task> tasks_;
  std::unordered_map<port::TaskId, port::Millis> dueById_;
  port::TaskId nextId_ = 1;
  std::uint64_t nextFrame_ = 1;
  std::uint64_t framesRun_ = 0;
  std::function<void()> frameSink_;
  bool running_ = false;
  port::Millis burstAt_ = -1;   // uptime of the current run of same-instant tasks
  std::uint64_t burstCount_ = 0;
};

}  // namespace sim

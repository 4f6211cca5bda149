#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/port/event_loop.hpp"

class QObject;
class QTimer;

namespace desktop {

// The app thread's task queue on Qt's event loop. The thread that creates it
// (the GUI thread) is the app thread; one precise timer fires at the earliest
// due task. postAt and cancel may be called from any thread: a post from
// another thread wakes the GUI thread with a queued call.
//
// Each wake-up runs only the tasks that were due and posted before it began,
// so a task that posts itself again lets Qt's own events in between.
class QtEventLoop final : public port::EventLoop {
 public:
  QtEventLoop();
  QtEventLoop(const QtEventLoop&) = delete;
  QtEventLoop& operator=(const QtEventLoop&) = delete;
  ~QtEventLoop() override;

  port::Millis uptimeMs() const override;
  double wallClock() const override;
  port::TaskId postAt(port::Millis at, port::Task task) override;
  void cancel(port::TaskId id) override;

  // From now on the wall clock reads `epochSeconds` and runs on from there
  // in real time (development runs on a chosen day and hour). Call it on
  // the app thread before the app starts.
  void pinWallClock(double epochSeconds);

  // Tasks not run yet.
  std::size_t pending() const;

  // Called on the app thread after each wake-up that ran tasks: what they
  // did may have to be drawn.
  void setAfterTasks(std::function<void()> afterTasks) { afterTasks_ = std::move(afterTasks); }

 private:
  using Key = std::pair<port::Millis, port::TaskId>;  // due time, then posting order
  void runDue();
  void rearm();  // GUI thread only
  void wake();   // any thread

  std::chrono::steady_clock::time_point start_;
  std::optional<std::pair<double, std::chrono::steady_clock::time_point>> pinnedClock_;  // reading, taken at
  mutable std::mutex mutex_;
  std::map<Key, port::Task> tasks_;
  std::unordered_map<port::TaskId, Key> keys_;
  port::TaskId nextId_ = 1;
  std::unique_ptr<QObject> context_;  // lives on the GUI thread; queued wake-ups aim at it
  QTimer* timer_ = nullptr;           // owned by context_
  std::function<void()> afterTasks_;
};

}  // namespace desktop

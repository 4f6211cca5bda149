#pragma once

#include <functional>
#include <map>
#include <utility>

#include "platform/port/event_loop.hpp"

namespace web {

// The app's one thread on the browser's timers: tasks wait in order of due
// time (then of posting) and one browser timeout is set for the first.
// `onTaskRan` tells the device that something may have changed on screen.
class BrowserEventLoop final : public port::EventLoop {
 public:
  explicit BrowserEventLoop(std::function<void()> onTaskRan);
  ~BrowserEventLoop() override;

  port::Millis uptimeMs() const override;
  double wallClock() const override;
  port::TaskId postAt(port::Millis at, port::Task task) override;
  void cancel(port::TaskId id) override;

 private:
  static void fire(void* self);
  void runDue();
  void arm();

  using Key = std::pair<port::Millis, port::TaskId>;
  std::map<Key, port::Task> tasks_;
  std::map<port::TaskId, port::Millis> due_;
  port::TaskId next_ = 1;
  double startMs_;
  long timer_ = 0;
  port::Millis armedFor_ = -1;
  std::function<void()> onTaskRan_;
};

}  // namespace web

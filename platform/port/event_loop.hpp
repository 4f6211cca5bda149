#pragma once

#include <cstdint>
#include <functional>

namespace port {

using Millis = std::int64_t;
using Task = std::function<void()>;
using TaskId = std::uint64_t;

// The device's one app thread: every callback the app receives runs here, one
// at a time. Tasks due at the same moment run in the order they were posted.
// A seam so that tests run on a virtual clock (minutes of countdown in no
// time, timers in a known order) while the desktop runs on real time.
class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Milliseconds on the device's monotonic clock since the app started.
  virtual Millis uptimeMs() const = 0;

  // Wall-clock time in seconds since the Unix epoch (with a fraction).
  virtual double wallClock() const = 0;

  // Runs `task` on the app thread once the uptime reaches `at`. May be called
  // from any thread. Returns an id that `cancel` accepts.
  virtual TaskId postAt(Millis at, Task task) = 0;

  // Drops a task that has not run yet; an unknown or finished id is ignored.
  virtual void cancel(TaskId id) = 0;

  TaskId post(Task task) { return postAt(uptimeMs(), std::move(task)); }
};

}  // namespace port

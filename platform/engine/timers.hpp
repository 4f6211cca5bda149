#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/engine/lifetime.hpp"
#include "platform/port/event_loop.hpp"

namespace engine {

class TimerHandle {
 public:
  TimerHandle() = default;
  bool valid() const { return id_ != 0; }
  friend bool operator==(const TimerHandle&, const TimerHandle&) = default;

 private:
  friend class Timers;
  explicit TimerHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// One-shot and repeating timers on the device's event loop. A repeating
// timer keeps its rhythm: the n-th call is due n periods after the start.
class Timers {
 public:
  explicit Timers(port::EventLoop& loop) : loop_(loop) {}
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;
  ~Timers();

  // Calls `fn` once after `delay` ms. With an owner, the timer is cancelled
  // when the owner's lifetime ends (at once if it has ended already).
  TimerHandle after(port::Millis delay, std::function<void()> fn, Lifetime* owner = nullptr);
  // Calls `fn` every `period` ms, `iterations` times (0: without end).
  TimerHandle every(port::Millis period, std::function<void()> fn, int iterations = 0,
                    Lifetime* owner = nullptr);

  // Stops a timer; an ended or unknown handle does nothing.
  void cancel(TimerHandle handle);
  bool isActive(TimerHandle handle) const;
  std::size_t activeCount() const { return timers_.size(); }

 private:
  struct Entry {
    port::TaskId task = 0;
    port::Millis start = 0;
    port::Millis period = 0;
    int remaining = 0;  // 0: without end
    int fired = 0;
    std::function<void()> fn;
  };
  void schedule(std::uint64_t id);
  void fire(std::uint64_t id);

  port::EventLoop& loop_;
  std::unordered_map<std::uint64_t, Entry> timers_;
  std::uint64_t nextId_ = 1;
  // Lets lifetimes that outlive this object know that it is gone.
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

}  // namespace engine

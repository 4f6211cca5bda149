#include "platform/engine/timers.hpp"

#include <algorithm>
#include <utility>

namespace engine {

Timers::~Timers() {
  for (auto& [id, entry] : timers_) {
    if (entry.task != 0) loop_.cancel(entry.task);
  }
  timers_.clear();
}

TimerHandle Timers::after(port::Millis delay, std::function<void()> fn, Lifetime* owner) {
  return every(std::max<port::Millis>(delay, 0), std::move(fn), 1, owner);
}

TimerHandle Timers::every(port::Millis period, std::function<void()> fn, int iterations,
                          Lifetime* owner) {
  const std::uint64_t id = nextId_++;
  Entry entry;
  entry.start = loop_.uptimeMs();
  // A one-shot may be due at once; a repeating one needs time to pass.
  entry.period = iterations == 1 ? std::max<port::Millis>(period, 0)
                                 : std::max<port::Millis>(period, 1);
  entry.remaining = std::max(iterations, 0);
  entry.fn = std::move(fn);
  timers_.emplace(id, std::move(entry));
  schedule(id);
  if (owner != nullptr) {
    owner->onEnd([token = std::weak_ptr<char>(token_), this, id] {
      if (token.lock()) cancel(TimerHandle(id));
    });
  }
  return TimerHandle(id);
}

void Timers::cancel(TimerHandle handle) {
  auto it = timers_.find(handle.id_);
  if (it == timers_.end()) return;
  if (it->second.task != 0) loop_.cancel(it->second.task);
  timers_.erase(it);
}

bool Timers::isActive(TimerHandle handle) const { return timers_.count(handle.id_) != 0; }

void Timers::schedule(std::uint64_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Entry& entry = it->second;
  // The n-th call is due n periods after the start, however late the others ran.
  const port::Millis due = entry.start + (entry.fired + 1) * entry.period;
  entry.task = loop_.postAt(due, [this, id] { fire(id); });
}

void Timers::fire(std::uint64_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  Entry& entry = it->second;
  entry.task = 0;
  ++entry.fired;
  std::function<void()> fn;
  if (entry.remaining > 0 && entry.fired >= entry.remaining) {
    // The last call: inactive (and cancel a no-op) while it runs.
    fn = std::move(entry.fn);
    timers_.erase(it);
  } else {
    // The next call is booked first, so that a cancel from inside drops it.
    fn = entry.fn;
    schedule(id);
  }
  if (fn) fn();
}

}  // namespace engine

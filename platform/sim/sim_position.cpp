/*
 * Answers each position request with one task on the event loop, its reading and delay fixed when
 * the request is made, so later changes of either do not touch it.
 */
#include "platform/sim/sim_position.hpp"

#include <algorithm>
#include <utility>

namespace sim {

SimPosition::SimPosition(port::EventLoop& loop) : loop_(loop), alive_(std::make_shared<bool>(true)) {}

void SimPosition::readOnce(port::Millis timeoutMs, std::function<void(const port::PositionReading&)> done) {
  ++readings_;
  lastTimeout_ = timeoutMs;
  port::PositionReading reading = standing_;
  if (!queued_.empty()) {
    reading = queued_.front();
    queued_.pop_front();
  }
  // A fix slower than the limit is no fix.
  const port::Millis limit = std::max<port::Millis>(timeoutMs, 0);
  // With a delay of 200 and a limit of 50, the answer is TimedOut after 50 ms.
  if (delay_ > limit) reading = {port::PositionFailure::TimedOut, {}};
  const port::Millis after = reading.failure == port::PositionFailure::TimedOut ? limit : delay_;
  std::weak_ptr<bool> alive = alive_;
  loop_.postAt(loop_.uptimeMs() + after, [alive, reading, done = std::move(done)] {
    if (alive.expired() || !done) return;
    done(reading);
  });
}

}  // namespace sim

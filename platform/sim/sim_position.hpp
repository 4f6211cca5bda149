#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/port/event_loop.hpp"
#include "platform/port/position.hpp"

namespace sim {

// The position as a test scripts it. A reading answers after a delay on the
// loop with the next scripted reading, else with the standing one (a fix
// once `setFix` gave one, "unavailable" before). A reading scripted as
// TimedOut, or slower than the
// app's time limit, answers TimedOut when that limit has passed.
class SimPosition final : public port::PositionSource {
 public:
  explicit SimPosition(port::EventLoop& loop);

  void readOnce(port::Millis timeoutMs, std::function<void(const port::PositionReading&)> done) override;

  // The answer from now on.
  void setFix(port::PositionFix fix) { standing_ = {port::PositionFailure::None, fix}; }
  void setFailure(port::PositionFailure failure) { standing_ = {failure, {}}; }
  // The answer to the next reading only, before the standing one.
  void queue(port::PositionReading reading) { queued_.push_back(reading); }
  // 200 ms unless changed.
  void setDelay(port::Millis ms) { delay_ = ms; }

  // How many times the app read the position, and the limit it last gave.
  int readings() const { return readings_; }
  port::Millis lastTimeout() const { return lastTimeout_; }

 private:
  port::EventLoop& loop_;
  std::shared_ptr<bool> alive_;
  port::Millis delay_ = 200;
  port::PositionReading standing_;
  std::deque<port::PositionReading> queued_;
  int readings_ = 0;
  port::Millis lastTimeout_ = 0;
};

}  // namespace sim

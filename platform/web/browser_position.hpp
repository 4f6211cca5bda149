#pragma once

#include <functional>
#include <map>

#include "platform/port/event_loop.hpp"
#include "platform/port/position.hpp"

namespace web {

// The position from the browser's Geolocation, one reading when the app
// asks (the browser asks the user the first time). Answers on the loop.
class BrowserPosition final : public port::PositionSource {
 public:
  explicit BrowserPosition(port::EventLoop& loop) : loop_(loop) {}
  ~BrowserPosition() override;

  void readOnce(port::Millis timeoutMs, std::function<void(const port::PositionReading&)> done) override;

  // From the page: the reading `id` ended (code 0 a fix, 1 denied, 2
  // unavailable, 3 timed out).
  static void reported(double id, int code, double latitude, double longitude, double accuracy);

 private:
  port::EventLoop& loop_;
  double nextId_ = 1;
  std::map<double, std::function<void(const port::PositionReading&)>> waiting_;
};

}  // namespace web

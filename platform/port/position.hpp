#pragma once

#include <functional>

#include "platform/port/event_loop.hpp"

namespace port {

// One reading of where the device is: degrees, and how far off it may be
// (the radius in metres within which the device lies, about two in three).
struct PositionFix {
  double latitude = 0;
  double longitude = 0;
  double accuracyMetres = 0;
};

// Why no fix came.
enum class PositionFailure {
  None,         // a fix came
  Denied,       // the user (or the system) refused the app its position
  Unavailable,  // the device has no positioning, or it is switched off
  TimedOut,     // no fix within the time given
};

struct PositionReading {
  PositionFailure failure = PositionFailure::Unavailable;
  PositionFix fix;
  bool ok() const { return failure == PositionFailure::None; }
};

// The device's position, read once when the app asks, never in the
// background. `done` runs once, on the app thread, never inside the call:
// with a fix, or with the reason there is none (at the latest `timeoutMs`
// after the call). A seam so that tests script the answers.
class PositionSource {
 public:
  virtual ~PositionSource() = default;
  virtual void readOnce(Millis timeoutMs, std::function<void(const PositionReading&)> done) = 0;
};

}  // namespace port

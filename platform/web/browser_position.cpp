#include "platform/web/browser_position.hpp"

#include <cmath>
#include <utility>

#include <emscripten.h>

#include "platform/web/web_device.hpp"

// The Geolocation call, kept beside its one user rather than in the device's
// JavaScript library. Codes as BrowserPosition::reported takes them; the
// browser's own codes are 1 denied, 2 unavailable, 3 timed out.
EM_JS(void, web_position_read, (double id, int timeoutMs), {
  const report = (code, lat, lon, acc) => _web_position_done(id, code, lat, lon, acc);
  if (!navigator.geolocation) { report(2, 0, 0, 0); return; }
  navigator.geolocation.getCurrentPosition(
      (p) => report(0, p.coords.latitude, p.coords.longitude, p.coords.accuracy),
      (e) => report(e.code === 1 ? 1 : e.code === 3 ? 3 : 2, 0, 0, 0),
      { enableHighAccuracy: true, timeout: timeoutMs, maximumAge: 0 });
});

namespace web {
namespace {

BrowserPosition* active = nullptr;

port::PositionFailure failureOf(int code) {
  switch (code) {
    case 0:
      return port::PositionFailure::None;
    case 1:
      return port::PositionFailure::Denied;
    case 3:
      return port::PositionFailure::TimedOut;
    default:
      return port::PositionFailure::Unavailable;
  }
}

}  // namespace

BrowserPosition::~BrowserPosition() {
  if (active == this) active = nullptr;
}

void BrowserPosition::readOnce(port::Millis timeoutMs, std::function<void(const port::PositionReading&)> done) {
  active = this;
  const double id = nextId_++;
  waiting_[id] = std::move(done);
  web_position_read(id, static_cast<int>(timeoutMs));
}

void BrowserPosition::reported(double id, int code, double latitude, double longitude, double accuracy) {
  if (active == nullptr) return;
  const auto found = active->waiting_.find(id);
  if (found == active->waiting_.end()) return;
  auto done = std::move(found->second);
  active->waiting_.erase(found);
  port::PositionReading reading{failureOf(code), {latitude, longitude, accuracy}};
  if (reading.ok() && !(std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(accuracy))) {
    reading = {port::PositionFailure::Unavailable, {}};
  }
  // The browser answers from its own task; the app hears it on the loop.
  active->loop_.post([reading, done = std::move(done)] {
    if (done) done(reading);
  });
}

// The device's position service: one per page, as there is one device.
port::PositionSource& WebDevice::position() {
  static BrowserPosition source(loop_);
  return source;
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_position_done(double id, int code, double latitude, double longitude,
                                                       double accuracy) {
  web::BrowserPosition::reported(id, code, latitude, longitude, accuracy);
}

#pragma once

#include <functional>
#include <string>

#include "platform/port/credential_store.hpp"
#include "platform/port/device.hpp"
#include "platform/port/geocoder.hpp"

namespace web {

// Services this device does not have yet, each saying so plainly.

// Address look-ups: every one fails with "not on this device yet", later,
// on the loop.
class UnreadyGeocoder final : public port::Geocoder {
 public:
  explicit UnreadyGeocoder(port::EventLoop& loop) : loop_(loop) {}
  void forward(const std::string& query, std::function<void(const port::ForwardGeocodeResult&)> done) override;
  void reverse(port::GeoPosition position, std::function<void(const port::ReverseGeocodeResult&)> done) override;

 private:
  port::EventLoop& loop_;
};

}  // namespace web

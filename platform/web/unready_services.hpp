#pragma once

#include <functional>
#include <string>

#include "platform/port/credential_store.hpp"
#include "platform/port/device.hpp"
#include "platform/port/geocoder.hpp"
#include "platform/port/push.hpp"

namespace web {

// Services this device does not have yet, each saying so plainly.

// Push: registering fails with "not on this device yet"; the badge is kept.
class UnreadyPush final : public port::PushService {
 public:
  // `deliver` hands an event to the app (through the loop).
  explicit UnreadyPush(std::function<void(const port::PushEvent&)> deliver) : deliver_(std::move(deliver)) {}
  void registerForNotifications() override;
  void setBadge(int number) override { badge_ = number; }
  int badge() const override { return badge_; }

 private:
  std::function<void(const port::PushEvent&)> deliver_;
  int badge_ = 0;
};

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

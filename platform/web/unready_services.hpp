#pragma once

#include <functional>
#include <string>

#include "platform/port/credential_store.hpp"
#include "platform/port/device.hpp"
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

}  // namespace web

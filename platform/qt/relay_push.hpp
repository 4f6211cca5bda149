#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/port/event_loop.hpp"
#include "platform/port/push.hpp"

namespace desktop {

// Push notifications on the desktop. Registering gives this installation a
// device token of its own, made once and kept in the documents folder, and
// reports it as Registered. Notifications reach the app through `deliver`
// (the launch payload, the relay) on the app thread.
class RelayPush final : public port::PushService {
 public:
  using Sink = std::function<void(const port::PushEvent&)>;

  RelayPush(port::EventLoop& loop, std::filesystem::path documents, std::string relayUrl,
            Sink sink);

  void registerForNotifications() override;
  void setBadge(int number) override { badge_ = number; }
  int badge() const override { return badge_; }

  // Hands a notification to the app.
  void deliver(const nlohmann::json& payload, const std::string& alertText);

  const std::string& relayUrl() const { return relayUrl_; }

 private:
  std::string deviceToken();

  port::EventLoop& loop_;
  std::filesystem::path tokenFile_;
  std::string relayUrl_;
  Sink sink_;
  int badge_ = 0;
};

}  // namespace desktop

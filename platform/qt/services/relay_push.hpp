#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/port/event_loop.hpp"
#include "platform/port/push.hpp"
#include "platform/relay/badge.hpp"
#include "platform/relay/relay_cursor.hpp"

namespace net {
class CurlHttpClient;
}
namespace relay {
class RelayClient;
}

namespace desktop {

// Push notifications on the desktop. Registering gives this installation a
// device token of its own, made once and kept in the documents folder, and
// reports it as Registered. With a relay URL set, it then long-polls the
// backend's push relay for that token (over a transport of its own, so the
// held request never queues behind the app's) and hands each notification to
// the sink on the app thread; the last one handled is kept beside the token,
// so a restart does not hand over old ones again. Notifications also reach
// the app through `deliver` (the launch payload).
class RelayPush final : public port::PushService {
 public:
  using Sink = std::function<void(const port::PushEvent&)>;

  RelayPush(port::EventLoop& loop, std::filesystem::path documents, std::string relayUrl,
            Sink sink);
  RelayPush(const RelayPush&) = delete;
  RelayPush& operator=(const RelayPush&) = delete;
  ~RelayPush() override;

  void registerForNotifications() override;
  // The app's badge number; the listener hears of every change. A
  // notification from the relay raises it by one before the app gets it,
  // as a phone's system does.
  void setBadge(int number) override { badge_.set(number); }
  int badge() const override { return badge_.number(); }
  void setBadgeListener(std::function<void(int)> listener) { badge_.setListener(std::move(listener)); }

  // Hands a notification to the app.
  void deliver(const nlohmann::json& payload, const std::string& alertText);

  const std::string& relayUrl() const { return relayUrl_; }
  bool polling() const;

 private:
  void startPolling(const std::string& token);

  port::EventLoop& loop_;
  std::filesystem::path tokenFile_;
  relay::RelayCursor cursor_;
  std::string relayUrl_;
  std::string token_;  // the one polled for
  Sink sink_;
  relay::Badge badge_;
  std::unique_ptr<net::CurlHttpClient> http_;  // made when polling starts
  std::unique_ptr<relay::RelayClient> relay_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace desktop

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/port/event_loop.hpp"
#include "platform/port/http.hpp"
#include "platform/port/push.hpp"
#include "platform/relay/relay_client.hpp"

namespace sim {

// The push service. A registration waits for the test's answer (a token or
// a failure), unless an automatic token is set; answers arrive as tasks on
// the loop. Notifications the test delivers reach the app at once.
class SimPush final : public port::PushService {
 public:
  using Sink = std::function<void(const port::PushEvent&)>;
  SimPush(port::EventLoop& loop, Sink sink);

  void registerForNotifications() override;
  void setBadge(int number) override { badge_ = number; }
  int badge() const override { return badge_; }

  int registrationRequests() const { return requests_; }
  bool registrationWaiting() const { return waiting_; }
  // Every later registration gets this token at once (after a loop turn).
  void setAutoToken(std::optional<std::string> token) { autoToken_ = std::move(token); }
  // Answers the waiting registration; false when none waits.
  bool answerRegistration(const std::string& deviceToken);
  bool failRegistration(const std::string& error);

  // A remote notification arrives while the app runs.
  void deliver(const nlohmann::json& payload, const std::string& alertText = {});

  // Takes notifications from the backend's push relay from now on: each
  // registration mints a device token (unless an auto token is set), reports
  // it and polls the relay for it over `http`, which must outlive this.
  void useRelay(port::HttpClient& http, std::string relayUrl);
  const std::string& deviceToken() const { return token_; }

 private:
  void post(port::PushEvent event);

  port::EventLoop& loop_;
  Sink sink_;
  std::shared_ptr<bool> alive_;
  int badge_ = 0;
  int requests_ = 0;
  bool waiting_ = false;
  std::optional<std::string> autoToken_;
  port::HttpClient* relayHttp_ = nullptr;
  std::string relayUrl_;
  std::string token_;
  std::unique_ptr<relay::RelayClient> relay_;
};

}  // namespace sim

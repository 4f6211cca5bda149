/*
 * Simulates push registration and delivery in two modes. Without a relay, a registration is
 * answered by the auto token or waits for the test; after useRelay(), it reports a token and
 * starts a client whose events go straight to the sink.
 */
#include "platform/sim/sim_push.hpp"

#include "platform/relay/device_token.hpp"

namespace sim {

SimPush::SimPush(port::EventLoop& loop, Sink sink)
    : loop_(loop), sink_(std::move(sink)), alive_(std::make_shared<bool>(true)) {}

void SimPush::registerForNotifications() {
  ++requests_;
  if (relayHttp_ != nullptr) {
    // The token is kept once chosen, so repeated registrations report the same one and a later
    // auto token does not replace it.
    if (token_.empty()) token_ = autoToken_ ? *autoToken_ : relay::mintDeviceToken();
    post({port::PushEvent::Type::Registered, token_, {}, {}, {}});
    if (!relay_) {
      relay_ = std::make_unique<relay::RelayClient>(
          *relayHttp_, loop_, relayUrl_, token_, [this](const port::PushEvent& event) {
            if (sink_) sink_(event);
          });
      relay_->start();
    }
    return;
  }
  if (autoToken_) {
    post({port::PushEvent::Type::Registered, *autoToken_, {}, {}, {}});
  } else {
    // This is a flag, not a count: several requests made while waiting share one answer.
    waiting_ = true;
  }
}

bool SimPush::answerRegistration(const std::string& deviceToken) {
  if (!waiting_) return false;
  waiting_ = false;
  post({port::PushEvent::Type::Registered, deviceToken, {}, {}, {}});
  return true;
}

bool SimPush::failRegistration(const std::string& error) {
  if (!waiting_) return false;
  waiting_ = false;
  post({port::PushEvent::Type::RegistrationFailed, {}, error, {}, {}});
  return true;
}

void SimPush::deliver(const nlohmann::json& payload, const std::string& alertText) {
  if (sink_) sink_({port::PushEvent::Type::Remote, {}, {}, payload, alertText});
}

void SimPush::useRelay(port::HttpClient& http, std::string relayUrl) {
  // Drops the old client; the next registration creates one for the new address.
  relay_.reset();
  relayHttp_ = &http;
  relayUrl_ = std::move(relayUrl);
}

void SimPush::post(port::PushEvent event) {
  // The weak pointer expires with this object, so a task that runs later never touches the raw
  // this.
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), event = std::move(event)] {
    if (!alive.expired() && sink_) sink_(event);
  });
}

}  // namespace sim

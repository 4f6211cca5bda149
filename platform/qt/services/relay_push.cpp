/*
 * Gives the app its push events from three sources: the registration, the relay's poll and
 * deliver(). The registration and delivered payloads are posted to the loop, while the relay
 * client's callback calls the sink directly. The token kept in the documents folder identifies
 * both the poll and the cursor from which it resumes.
 */
#include "platform/qt/services/relay_push.hpp"

#include <cstdio>

#include "platform/net/curl_http_client.hpp"
#include "platform/relay/device_token.hpp"
#include "platform/relay/relay_client.hpp"

namespace desktop {

RelayPush::RelayPush(port::EventLoop& loop, std::filesystem::path documents, std::string relayUrl,
                     Sink sink)
    : loop_(loop),
      tokenFile_(documents / "push-device-token"),
      cursor_(documents / "push-relay-cursor"),
      relayUrl_(std::move(relayUrl)),
      sink_(std::move(sink)) {}

RelayPush::~RelayPush() {
  *alive_ = false;
  relay_.reset();  // cancels the poll before its transport goes
  http_.reset();
}

bool RelayPush::polling() const { return relay_ != nullptr && relay_->running(); }

void RelayPush::registerForNotifications() {
  bool kept = false;
  port::PushEvent event;
  event.type = port::PushEvent::Type::Registered;
  event.deviceToken = relay::keepDeviceToken(tokenFile_, &kept);
  if (!kept) std::fprintf(stderr, "desktop: cannot keep the push token in %s\n", tokenFile_.c_str());
  // Posted, so the sink is not called from inside the registration. The task holds its own copy of
  // alive_ and tests it before it touches a member, since it may run after the destructor.
  loop_.post([this, alive = alive_, event] {
    if (*alive && sink_) sink_(event);
  });
  if (!relayUrl_.empty()) startPolling(event.deviceToken);
}

void RelayPush::startPolling(const std::string& token) {
  if (relay_ != nullptr) return;  // registering again keeps the token, so the poll goes on
  token_ = token;
  http_ = std::make_unique<net::CurlHttpClient>(loop_);
  relay_ = std::make_unique<relay::RelayClient>(*http_, loop_, relayUrl_, token,
                                                [this](const port::PushEvent& event) {
                                                  // The cursor is kept before the sink runs, so a
                                                  // notification whose handling ends the program is
                                                  // not fetched again at the next start.
                                                  cursor_.keep(token_, relay_->since());
                                                  badge_.raise();
                                                  if (sink_) sink_(event);
                                                });
  relay_->start(cursor_.kept(token_));
}

void RelayPush::deliver(const nlohmann::json& payload, const std::string& alertText) {
  port::PushEvent event;
  event.type = port::PushEvent::Type::Remote;
  event.payload = payload;
  event.alertText = alertText;
  loop_.post([this, alive = alive_, event] {
    if (*alive && sink_) sink_(event);
  });
}

}  // namespace desktop

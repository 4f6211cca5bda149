#include "platform/qt/services/relay_push.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/net/curl_http_client.hpp"
#include "platform/relay/device_token.hpp"
#include "platform/relay/relay_client.hpp"

namespace desktop {

RelayPush::RelayPush(port::EventLoop& loop, std::filesystem::path documents, std::string relayUrl,
                     Sink sink)
    : loop_(loop),
      tokenFile_(documents / "push-device-token"),
      cursorFile_(documents / "push-relay-cursor"),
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
                                                  keepCursor(relay_->since());
                                                  setBadge(badge_ + 1);
                                                  if (sink_) sink_(event);
                                                });
  relay_->start(keptCursor());
}

std::uint64_t RelayPush::keptCursor() const {
  std::uint64_t since = 0;
  // The cursor belongs to the token it was kept with.
  if (std::ifstream in(cursorFile_); in) {
    std::string token;
    if (in >> token >> since && token == token_) return since;
  }
  return 0;
}

void RelayPush::keepCursor(std::uint64_t since) const {
  if (std::ofstream out(cursorFile_, std::ios::trunc); out) {
    out << token_ << ' ' << since << '\n';
  }
}

void RelayPush::setBadge(int number) {
  number = std::max(0, number);
  if (number == badge_) return;
  badge_ = number;
  if (badgeListener_) badgeListener_(badge_);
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

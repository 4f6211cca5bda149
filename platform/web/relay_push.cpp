/*
 * Brings push notifications to the app from two sources, the relay poll and taps on the browser's
 * notifications, and lets each numbered one through once. Registering settles the token,
 * subscribes the page and starts the poll. The kept cursor and the set of seqs tapped ahead of the
 * relay together decide whether a notification is new.
 */
#include "platform/web/relay_push.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/relay/device_token.hpp"
#include "platform/relay/relay_client.hpp"

namespace web {

RelayPush::RelayPush(port::EventLoop& loop, port::HttpClient& http, const std::filesystem::path& documents,
                     std::string relayUrl, Sink sink, Page page)
    : loop_(loop),
      http_(http),
      tokenFile_(documents / "push-device-token"),
      cursor_(documents / "push-relay-cursor"),
      relayUrl_(std::move(relayUrl)),
      sink_(std::move(sink)),
      page_(std::move(page)),
      badge_(page_.showBadge) {}

// Deliveries still waiting in the loop hold a copy of this flag and do nothing once it is false.
RelayPush::~RelayPush() {
  *alive_ = false;
  relay_.reset();  // cancels the poll
}

bool RelayPush::polling() const { return relay_ != nullptr && relay_->running(); }

std::uint64_t RelayPush::cursor() const {
  return std::max(relay_ != nullptr ? relay_->since() : 0, cursor_.kept(token_));
}

void RelayPush::registerForNotifications() {
  bool kept = false;
  port::PushEvent event;
  event.type = port::PushEvent::Type::Registered;
  event.deviceToken = relay::keepDeviceToken(tokenFile_, &kept);
  if (!kept) std::fprintf(stderr, "web: cannot keep the push token in %s\n", tokenFile_.c_str());
  // Posted, so the sink does not run inside the app's own registering call.
  loop_.post([this, alive = alive_, event] {
    if (*alive && sink_) sink_(event);
  });
  // Registering again keeps the token, so the poll and the subscription go on.
  if (token_ == event.deviceToken) return;
  token_ = event.deviceToken;
  if (page_.subscribe) page_.subscribe(token_);
  startPolling();
}

void RelayPush::startPolling() {
  if (relayUrl_.empty() || token_.empty() || relay_ != nullptr) return;
  relay_ = std::make_unique<relay::RelayClient>(http_, loop_, relayUrl_, token_,
                                                [this](const port::PushEvent& event) {
                                                  fromRelay(event, relay_->since());
                                                });
  // While paused the client is made but not started; resume starts it.
  if (!paused_) relay_->start(cursor_.kept(token_));
}

void RelayPush::pause() {
  paused_ = true;
  if (relay_ != nullptr) relay_->stop();
}

void RelayPush::resume() {
  paused_ = false;
  if (relay_ != nullptr && !relay_->running()) relay_->start(cursor_.kept(token_));
}

void RelayPush::fromRelay(const port::PushEvent& event, std::uint64_t seq) {
  cursor_.keep(token_, seq);
  // Taps of this one and of older ones are past.
  const bool tappedAlready = tappedFirst_.count(seq) > 0;
  // With taps 5 and 7 noted, seq 7 from the relay clears both and is not delivered; seq 6 would
  // clear 5 and be delivered.
  tappedFirst_.erase(tappedFirst_.begin(), tappedFirst_.upper_bound(seq));
  if (page_.handled) page_.handled(seq);
  if (tappedAlready) return;
  badge_.raise();
  deliver(event);
}

void RelayPush::tapped(const nlohmann::json& payload, const std::string& alertText, std::uint64_t seq) {
  // With the cursor at 8, a tap of 8 is dropped, while 9 is delivered and noted so that the
  // relay's copy is held back. A seq of 0 cannot be compared and passes.
  if (seq != 0 && (seq <= cursor() || tappedFirst_.count(seq) > 0)) return;  // the app has it
  if (seq != 0) tappedFirst_.insert(seq);
  port::PushEvent event;
  event.type = port::PushEvent::Type::Remote;
  event.payload = payload;
  event.alertText = alertText;
  loop_.post([this, alive = alive_, event] {
    if (*alive) deliver(event);
  });
}

void RelayPush::launchedWith(std::uint64_t seq) {
  if (seq != 0 && seq > cursor()) tappedFirst_.insert(seq);
}

void RelayPush::deliver(const port::PushEvent& event) {
  if (sink_) sink_(event);
}

}  // namespace web

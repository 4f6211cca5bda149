/*
 * Gives the installation a lasting token and turns registrations and notifications into events for
 * the sink. Both are posted to the loop, so the sink runs after the caller has returned; the
 * posted tasks use this object, which must outlive them.
 */
#include "platform/qt/relay_push.hpp"

#include <cstdio>
#include <fstream>

#include <QRandomGenerator>

namespace desktop {

RelayPush::RelayPush(port::EventLoop& loop, std::filesystem::path documents, std::string relayUrl,
                     Sink sink)
    : loop_(loop),
      tokenFile_(std::move(documents) / "push-device-token"),
      relayUrl_(std::move(relayUrl)),
      sink_(std::move(sink)) {}

std::string RelayPush::deviceToken() {
  std::string token;
  if (std::ifstream in(tokenFile_); in) std::getline(in, token);
  // 32 bytes in hex make 64 characters; a missing or cut-off file gives another length and leads
  // to a new token.
  if (token.size() == 64) return token;

  token.clear();
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) {
    const auto byte = QRandomGenerator::system()->bounded(256);
    // High half first: 175 becomes "af".
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  if (std::ofstream out(tokenFile_); out) {
    out << token << '\n';
  } else {
    // The token is still returned, but a later call may make a different one.
    std::fprintf(stderr, "desktop: cannot keep the push token in %s\n", tokenFile_.c_str());
  }
  return token;
}

void RelayPush::registerForNotifications() {
  port::PushEvent event;
  event.type = port::PushEvent::Type::Registered;
  event.deviceToken = deviceToken();
  loop_.post([this, event] {
    if (sink_) sink_(event);
  });
}

void RelayPush::deliver(const nlohmann::json& payload, const std::string& alertText) {
  port::PushEvent event;
  event.type = port::PushEvent::Type::Remote;
  event.payload = payload;
  event.alertText = alertText;
  loop_.post([this, event] {
    if (sink_) sink_(event);
  });
}

}  // namespace desktop

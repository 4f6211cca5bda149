#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/port/push.hpp"

namespace relay {

// One notification the relay kept for a device.
struct RelayMessage {
  std::uint64_t seq = 0;
  port::PushEvent event;  // Remote: payload = the message's data, alertText = its alert
};

// The relay's answer to one long-poll.
struct RelayAnswer {
  std::uint64_t next = 0;  // ask again with since = next
  std::vector<RelayMessage> messages;  // in seq order
};

// Reads a long-poll answer, `{deviceToken, messages:[{seq, alert, data}], next}`.
// None when the body is not such an answer; a message without a usable seq is
// dropped, one without data or alert gets an empty object or text.
std::optional<RelayAnswer> parseRelayAnswer(std::string_view body);

}  // namespace relay

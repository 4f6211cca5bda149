/*
 * Turns the relay's JSON body into a RelayAnswer. A fault in the outer object rejects the whole
 * answer, while a fault in one message costs only that message or field.
 */
#include "platform/relay/relay_answer.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/port/json_reader.hpp"

namespace relay {
namespace {

// Accepts integers from 0 up; a negative number, a fraction such as 3.0 or a string gives none.
std::optional<std::uint64_t> sequenceOf(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return value.get<std::uint64_t>();
  return std::nullopt;
}

}  // namespace

std::optional<RelayAnswer> parseRelayAnswer(std::string_view body) {
  const auto json = port::readJson(body);
  if (!json.is_object()) return std::nullopt;
  const auto next = json.find("next");
  const auto messages = json.find("messages");
  if (next == json.end() || messages == json.end() || !messages->is_array()) return std::nullopt;
  const auto nextSeq = sequenceOf(*next);
  if (!nextSeq) return std::nullopt;

  RelayAnswer answer;
  answer.next = *nextSeq;
  for (const auto& entry : *messages) {
    if (!entry.is_object()) continue;
    // A missing seq becomes a JSON null, which sequenceOf() turns down like any other non-number.
    const auto seq = sequenceOf(entry.value("seq", nlohmann::json()));
    if (!seq) continue;
    RelayMessage message;
    message.seq = *seq;
    message.event.type = port::PushEvent::Type::Remote;
    const auto data = entry.find("data");
    message.event.payload = data != entry.end() && data->is_object() ? *data : nlohmann::json::object();
    const auto alert = entry.find("alert");
    if (alert != entry.end() && alert->is_string()) message.event.alertText = alert->get<std::string>();
    answer.messages.push_back(std::move(message));
  }
  // RelayClient skips any seq not above the last one handled, so with 7 before 5 it would lose 5.
  std::stable_sort(answer.messages.begin(), answer.messages.end(),
                   [](const RelayMessage& a, const RelayMessage& b) { return a.seq < b.seq; });
  return answer;
}

}  // namespace relay

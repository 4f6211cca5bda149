/*
 * Turns a push payload into the text under `custom`, then into the alert for that text. customOf
 * tries the payload first and its nested forms after, and whatever cannot be read ends as "",
 * which notificationAlertFor answers with no alert.
 */
#include "core/push_payload.hpp"

namespace core {
namespace {

std::string customField(const nlohmann::json& record) {
  if (!record.is_object()) return {};
  const auto custom = record.find("custom");
  return custom != record.end() && custom->is_string() ? custom->get<std::string>() : std::string{};
}

// The record that a JSON text holds, or null.
nlohmann::json parsedText(const nlohmann::json& value) {
  if (!value.is_string()) return nullptr;
  // With exceptions off, malformed text comes back as a discarded value instead of throwing; it is
  // turned into null, which customField reads as "".
  nlohmann::json parsed = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

}  // namespace

std::string customOf(const nlohmann::json& payload) {
  if (std::string custom = customField(payload); !custom.empty()) return custom;
  if (payload.is_string()) return customField(parsedText(payload));
  if (payload.is_object()) {
    if (const auto data = payload.find("data"); data != payload.end()) {
      // For example, a "data" holding the text {"custom":"newjob"} is parsed here and gives
      // "newjob".
      return data->is_object() ? customField(*data) : customField(parsedText(*data));
    }
  }
  return {};
}

std::optional<NotificationAlert> notificationAlertFor(const std::string& custom) {
  if (custom == "newjob") return NotificationAlert{"Job Notification", "A new job has posted", false};
  if (custom == "cancelledjob") {
    return NotificationAlert{"Job Cancellation", "A job you were scheduled for has been cancelled", false};
  }
  if (custom == "guardapprove") {
    return NotificationAlert{
        "Approved!", "Congratulations, you have been approved, you can now accept any jobs available.", true};
  }
  return std::nullopt;
}

}  // namespace core

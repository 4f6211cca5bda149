/*
 * Finds out what a push notification is about, whichever of several shapes its payload arrives in.
 * Both customOf and notifiedJobOf first let dataOf settle on one record and then read only that;
 * notificationAlertFor works apart from them, on the `custom` text alone. Malformed input never
 * throws here: it ends as "", null or no value.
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
  // With exceptions switched off, a text that is not JSON gives a discarded value, which the next
  // line turns into plain null so that callers have one empty case to test.
  nlohmann::json parsed = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
  return parsed.is_discarded() ? nlohmann::json() : parsed;
}

// The record of the notification's data: the payload itself, the JSON text
// it is, or the one under its "data".
nlohmann::json dataOf(const nlohmann::json& payload) {
  // A non-empty `custom` at the top wins, even when the payload also has a "data".
  if (!customField(payload).empty()) return payload;
  if (payload.is_string()) return parsedText(payload);
  if (payload.is_object()) {
    if (const auto data = payload.find("data"); data != payload.end()) {
      return data->is_object() ? *data : parsedText(*data);
    }
  }
  // An object with neither `custom` nor "data" ends here, even if it holds an "eventId" of its
  // own.
  return nullptr;
}

std::string textField(const nlohmann::json& record, const char* name) {
  const auto found = record.find(name);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

}  // namespace

std::string customOf(const nlohmann::json& payload) { return customField(dataOf(payload)); }

std::optional<NotifiedJob> notifiedJobOf(const nlohmann::json& payload) {
  const nlohmann::json data = dataOf(payload);
  if (!data.is_object()) return std::nullopt;
  NotifiedJob job;
  job.eventId = textField(data, "eventId");
  // The id is the one required field; a missing `where` merely stays "".
  if (job.eventId.empty()) return std::nullopt;
  job.where = textField(data, "where");
  for (const char* field : {"eventSeconds", "timeZoneName", "timeZone"}) {
    // Values are copied with the type they have, and a null counts as absent, so `start` may hold
    // any subset of the three, or none.
    if (const auto found = data.find(field); found != data.end() && !found->is_null()) job.start[field] = *found;
  }
  return job;
}

std::optional<NotificationAlert> notificationAlertFor(const std::string& custom) {
  if (custom == "newjob") return NotificationAlert{"Job Notification", "A new job has been posted", false};
  if (custom == "cancelledjob") {
    return NotificationAlert{"Job Cancellation", "A job you were scheduled for has been cancelled", false};
  }
  if (custom == "carddeclined") {
    return NotificationAlert{"Card Declined",
                             "Your card was declined for an upcoming event. Add a working card within 24 hours or the "
                             "event will be cancelled.",
                             false};
  }
  if (custom == "guardapprove") {
    return NotificationAlert{
        "Approved!", "Congratulations, you have been approved, you can now accept any jobs available.", true};
  }
  return std::nullopt;
}

}  // namespace core

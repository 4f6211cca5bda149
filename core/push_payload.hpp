#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// What a push notification's payload asks of the app.
namespace core {

// The value under `custom`: read from the payload itself, or from the JSON
// text of the message's data that Android hands over (as the payload, or
// under its "data"); "" when there is none.
std::string customOf(const nlohmann::json& payload);

// The alert a notification raises, by its `custom` value.
struct NotificationAlert {
  std::string title;
  std::string text;
  bool approves = false;  // the guard is approved before the alert shows
};

// The alert of "newjob", "cancelledjob" or "guardapprove"; none for any
// other value.
std::optional<NotificationAlert> notificationAlertFor(const std::string& custom);

// The job a notification is about, where its data names one: its id, its
// place as a line ("200 N Spring St, Los Angeles"), and its start with the
// place's zone as an event record holds them ("eventSeconds",
// "timeZoneName", "timeZone").
struct NotifiedJob {
  std::string eventId;
  std::string where;
  nlohmann::json start = nlohmann::json::object();
};
std::optional<NotifiedJob> notifiedJobOf(const nlohmann::json& payload);

}  // namespace core

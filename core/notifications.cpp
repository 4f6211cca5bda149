#include "core/notifications.hpp"

#include "core/app.hpp"
#include "core/attendance_pushes.hpp"
#include "core/event_countdown.hpp"
#include "core/push_payload.hpp"
#include "core/record_fields.hpp"

namespace core {

void resetBadge(App& app) {
  nlohmann::json params = nlohmann::json::object();
  const std::string userId = textOf(app.session().myData, "objectId");
  if (!userId.empty()) params["recipientId"] = userId;
  app.backend().callFunction("resetbadge", params, app.lifetime().guard([&app](const backend::Result& result) {
    app.print(result.ok() ? "badge reset" : "badge reset failed");
  }));
}

void Notifications::onNotification(const port::PushEvent& event) {
  if (event.type == port::PushEvent::Type::Remote) {
    onRemote(event.payload);
  } else {
    installation_.onNotification(event);
  }
}

void Notifications::onRemote(const nlohmann::json& payload) {
  app_.device().push().setBadge(0);
  resetBadge(app_);
  if (onAttendancePush(app_, payload)) return;
  const std::optional<NotificationAlert> alert = notificationAlertFor(customOf(payload));
  if (!alert) return;
  if (alert->approves) {
    Record& user = app_.session().myData;
    if (!user.is_object()) user = Record::object();
    user["Approved"] = true;
  }
  App& app = app_;
  app_.showAlert({alert->title, alert->text, {"OK"}}, [&app](port::AlertResult result) {
    if (!result.dismissed()) mytestfunction(app);
  });
}

}  // namespace core

#pragma once

#include "core/installation.hpp"
#include "core/notification_handler.hpp"

namespace core {

class App;

// Clears the app's badge on the backend: "resetbadge" for the signed-in
// user (without a recipient before anyone has signed in). Its result only
// reaches the diagnostic output.
void resetBadge(App& app);

// The app's handling of push notifications: registration results go to the
// device's installation; a remote notification (also the one that launched
// the app) clears the badge and raises the alert of its `custom` value,
// whose OK reloads the job list on screen. A payload of no known value only
// clears the badge.
class Notifications final : public NotificationHandler {
 public:
  explicit Notifications(App& app) : app_(app), installation_(app) {}

  void onNotification(const port::PushEvent& event) override;
  void gRegisterInstall() override { installation_.gRegisterInstall(); }

  Installation& installation() { return installation_; }

 private:
  void onRemote(const nlohmann::json& payload);

  App& app_;
  Installation installation_;
};

}  // namespace core

#pragma once

#include <string>

#include "core/installation.hpp"
#include "core/notification_handler.hpp"
#include "core/push_payload.hpp"
#include "platform/port/calendar.hpp"

namespace core {

class App;

// Clears the app's badge on the backend: "resetbadge" for the signed-in
// user (without a recipient before anyone has signed in). Its result only
// reaches the diagnostic output.
void resetBadge(App& app);

// A notification's text with the job it names: "A new job has been posted:",
// then the job's place and its start on the place's clock, one a line.
std::string notifiedJobText(const std::string& text, const NotifiedJob& job, const port::Calendar& device);
// A notification's VIEW: the job list is fetched anew (the available jobs
// screen for a guard elsewhere) and the job's details open once it is
// listed. For anyone but an approved guard, as OK. `ifGone`, when not
// empty, is said (titled `goneTitle`) should the fresh list not hold the job.
void viewNotifiedJob(App& app, const std::string& jobId, const std::string& goneTitle = {},
                     const std::string& ifGone = {});

// The app's handling of push notifications: registration results go to the
// device's installation; a remote notification (also the one that launched
// the app) clears the badge and raises the alert of its `custom` value,
// whose OK reloads the job list on screen; one that names its job says
// which, and offers VIEW beside OK. A payload of no known value only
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

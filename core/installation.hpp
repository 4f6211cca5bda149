#pragma once

#include <nlohmann/json.hpp>

#include "backend/result.hpp"
#include "core/notification_handler.hpp"

namespace core {

class App;

// This device's push installation: every registration result creates an
// installation record linked to the signed-in user (when known); each later
// sign-in relinks the last record to its user.
class Installation final : public NotificationHandler {
 public:
  explicit Installation(App& app) : app_(app) {}

  void onNotification(const port::PushEvent& event) override;
  // Links the last installation record to the signed-in user; nothing until
  // a record has been created in this run.
  void gRegisterInstall() override;

  // The record for the device token, with the fields of the device's kind
  // ("android", else "ios").
  nlohmann::json installationFor(const std::string& deviceToken) const;
  // The result of registerInstallation: keeps the new record's objectId.
  void onInstallation(const backend::Result& result);

 private:
  App& app_;
};

}  // namespace core

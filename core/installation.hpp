#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "backend/result.hpp"
#include "core/notification_handler.hpp"

namespace core {

class App;

// This device's push installation: every registration result registers the
// device's installation record, linked to the signed-in user (when known);
// each later sign-in relinks that record to its user.
//
// The backend keeps one record per device: a registration that finds the
// device's record (by the installationId the device keeps, or by the device
// token) updates it and answers without an objectId. That is a success like
// a creation; the record's objectId is then the one already known in this
// run, if any.
class Installation final : public NotificationHandler {
 public:
  explicit Installation(App& app) : app_(app) {}

  void onNotification(const port::PushEvent& event) override;
  // Links the device's installation record to the signed-in user: by its
  // objectId when known, else by registering the device again (the backend
  // updates its record); nothing before a registration of this run succeeded.
  void gRegisterInstall() override;

  // The record for the device token, with the fields of the device's kind
  // ("android", else "ios") and the device's installationId when it keeps one.
  nlohmann::json installationFor(const std::string& deviceToken) const;
  // The result of registerInstallation for the record `sent`: keeps the
  // record's objectId when the backend made a new one.
  void onInstallation(const backend::Result& result, const nlohmann::json& sent);

 private:
  // Whether the backend files the two registrations under one record.
  static bool sameRecord(const nlohmann::json& one, const nlohmann::json& other);

  App& app_;
  // The last registration the backend took, and the one that made the
  // record of install_objectId.
  nlohmann::json registered_;
  nlohmann::json created_;
};

}  // namespace core

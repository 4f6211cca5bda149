#include "core/installation.hpp"

#include "backend/encoding.hpp"
#include "core/app.hpp"
#include "core/record_fields.hpp"

namespace core {

void Installation::onNotification(const port::PushEvent& event) {
  switch (event.type) {
    case port::PushEvent::Type::Registered: {
      const nlohmann::json record = installationFor(event.deviceToken);
      app_.backend().registerInstallation(
          record, app_.lifetime().guard([this, record](const backend::Result& result) { onInstallation(result, record); }));
      break;
    }
    case port::PushEvent::Type::RegistrationFailed:
      app_.print("push registration failed: " + event.error);
      break;
    case port::PushEvent::Type::Remote:
      // Remote notifications are the notification handler's
      // (core/notifications.cpp); the installation only registers.
      break;
  }
}

nlohmann::json Installation::installationFor(const std::string& deviceToken) const {
  const port::DeviceInfo& device = app_.device().info();
  nlohmann::json record = {{"deviceToken", deviceToken}};
  if (device.platformName == "android") {
    record["deviceType"] = "android";
    record["pushType"] = "gcm";
    record["GCMSenderId"] = app_.settings().pushSenderId;
    record["deviceName"] = device.deviceName;
    record["deviceModel"] = device.architecture;
  } else {
    record["deviceType"] = "ios";
    record["badge"] = 0;
  }
  // As the backend's own device libraries do: the device's record is found
  // by it, whatever token the device has been given since.
  if (!device.installationId.empty()) record["installationId"] = device.installationId;
  // Without a user yet, the next sign-in links the record (gRegisterInstall).
  const std::string userId = textOf(app_.session().myData, "objectId");
  if (!userId.empty()) record["user"] = backend::pointer("_User", userId);
  return record;
}

bool Installation::sameRecord(const nlohmann::json& one, const nlohmann::json& other) {
  if (!one.is_object() || !other.is_object()) return false;
  const std::string id = textOf(one, "installationId");
  if (!id.empty() || !textOf(other, "installationId").empty()) return id == textOf(other, "installationId");
  return textOf(one, "deviceToken") == textOf(other, "deviceToken");
}

void Installation::onInstallation(const backend::Result& result, const nlohmann::json& sent) {
  if (!result.ok()) {
    app_.print("Installation error");
    return;
  }
  Session& s = app_.session();
  registered_ = sent;
  const std::string objectId = textOf(result.response, "objectId");
  if (!objectId.empty()) {
    s.install_objectId = objectId;
    created_ = sent;
    return;
  }
  // The backend updated the device's existing record. The id known is kept
  // only when it is that record's.
  if (s.install_objectId && !sameRecord(created_, sent)) {
    s.install_objectId.reset();
    created_ = nullptr;
  }
}

void Installation::gRegisterInstall() {
  const Session& s = app_.session();
  const std::string userId = textOf(s.myData, "objectId");
  if (userId.empty()) return;
  if (s.install_objectId) {
    app_.backend().saveInstallation(*s.install_objectId, {{"user", backend::pointer("_User", userId)}},
                                    app_.lifetime().guard([this](const backend::Result& result) {
                                      // A failure is left alone: the next sign-in links it again.
                                      if (result.ok()) app_.print("installation linked to the user");
                                    }));
    return;
  }
  if (!registered_.is_object()) return;
  // No objectId known: the same registration again, now with the user; the
  // backend updates the device's record.
  const nlohmann::json record = installationFor(textOf(registered_, "deviceToken"));
  app_.backend().registerInstallation(record, app_.lifetime().guard([this, record](const backend::Result& result) {
    // A failure is left alone: the next sign-in links it again.
    if (!result.ok()) return;
    onInstallation(result, record);
    app_.print("installation linked to the user");
  }));
}

}  // namespace core

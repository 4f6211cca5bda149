#include "core/installation.hpp"

#include "backend/encoding.hpp"
#include "core/app.hpp"
#include "core/record_fields.hpp"

namespace core {

void Installation::onNotification(const port::PushEvent& event) {
  switch (event.type) {
    case port::PushEvent::Type::Registered:
      app_.backend().registerInstallation(
          installationFor(event.deviceToken),
          app_.lifetime().guard([this](const backend::Result& result) { onInstallation(result); }));
      break;
    case port::PushEvent::Type::RegistrationFailed:
      app_.print("push registration failed: " + event.error);
      break;
    case port::PushEvent::Type::Remote:
      app_.device().push().setBadge(0);
      // The notification's alert (by its `custom` value) and the badge reset
      // on the backend go here.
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
  // Without a user yet, the next sign-in links the record (gRegisterInstall).
  const std::string userId = textOf(app_.session().myData, "objectId");
  if (!userId.empty()) record["user"] = backend::pointer("_User", userId);
  return record;
}

void Installation::onInstallation(const backend::Result& result) {
  if (!result.ok()) {
    app_.print("Installation error");
    return;
  }
  const std::string objectId = textOf(result.response, "objectId");
  if (objectId.empty()) {
    app_.print("Installation error");
    return;
  }
  app_.session().install_objectId = objectId;
}

void Installation::gRegisterInstall() {
  const Session& s = app_.session();
  if (!s.install_objectId) return;
  const std::string userId = textOf(s.myData, "objectId");
  if (userId.empty()) return;
  app_.backend().saveInstallation(*s.install_objectId, {{"user", backend::pointer("_User", userId)}},
                                  app_.lifetime().guard([this](const backend::Result& result) {
                                    // A failure is left alone: the next sign-in links it again.
                                    if (result.ok()) app_.print("installation linked to the user");
                                  }));
}

}  // namespace core

#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace port {

// What the device's push service reports to the app.
struct PushEvent {
  enum class Type { Registered, RegistrationFailed, Remote };
  Type type = Type::Remote;
  std::string deviceToken;   // Registered
  std::string error;         // RegistrationFailed
  nlohmann::json payload;    // Remote: the notification's custom data as sent
  std::string alertText;     // Remote: the text the system shows, if any
};

// The device's push service (a token, notifications, the icon's badge). A
// seam so that tests deliver notifications by hand and the desktop takes
// them from the backend's push relay instead of a platform's push service.
class PushService {
 public:
  virtual ~PushService() = default;
  // Asks for a device token; the answer arrives as a PushEvent.
  virtual void registerForNotifications() = 0;
  virtual void setBadge(int number) = 0;
  virtual int badge() const = 0;
};

}  // namespace port

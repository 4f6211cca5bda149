#pragma once

#include "platform/port/push.hpp"

namespace core {

// What the app does with push notifications, as the start-up and sign-in
// see it: it receives the registration results and the remote notifications
// (including the one that launched the app), and links this device's
// installation to the user after each sign-in.
class NotificationHandler {
 public:
  virtual ~NotificationHandler() = default;
  virtual void onNotification(const port::PushEvent& event) = 0;
  virtual void gRegisterInstall() = 0;
};

}  // namespace core

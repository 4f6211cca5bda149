#pragma once

#include <string>

namespace port {

// The keyboard a device shows on its own screen while a field is edited,
// covering the bottom of the screen. A device with a keyboard of its own (a
// desktop) has none, and nothing needs to make room for it.
struct ScreenKeyboard {
  bool present = false;
  int pixelHeight = 0;  // physical pixels, from the screen's bottom edge
};

struct DeviceInfo {
  std::string platformName;   // "ios", "android", "linux", ...
  std::string deviceName;     // the name its owner gave the device
  std::string architecture;   // the device's description of its hardware
  bool isSimulator = false;   // a development simulator, not a user's device
  // This installation of the app on this device: made once (a random UUID,
  // lower-case) and the same in every later run until the app is removed;
  // "" when the device keeps none. The backend finds the device's push
  // installation by it.
  std::string installationId;
};

// The device's screen in physical pixels.
struct ScreenPixels {
  int width = 640;
  int height = 960;
};

}  // namespace port

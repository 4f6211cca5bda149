#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/port/calendar.hpp"
#include "platform/port/credential_store.hpp"
#include "platform/port/device_info.hpp"
#include "platform/port/directories.hpp"
#include "platform/port/event_loop.hpp"
#include "platform/port/geocoder.hpp"
#include "platform/port/http.hpp"
#include "platform/port/image_info.hpp"
#include "platform/port/native_ui.hpp"
#include "platform/port/position.hpp"
#include "platform/port/push.hpp"
#include "platform/port/text_measurer.hpp"

// The device port: the few services a real device supplies. The engine is
// written once on top of it; each device (the simulated one, the desktop one)
// implements it.

namespace port {

enum class LifecycleEvent { Start, Suspend, Resume, Exit };

// A finger (or the mouse) on the screen, in device pixels.
struct RawTouch {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  int id = 0;  // tells fingers apart; the same for all phases of one touch
  double pixelX = 0;
  double pixelY = 0;
};

// What the device delivers to the app, always on the app thread. A seam so
// that a device need not know the engine: the engine's runtime is the host.
class DeviceHost {
 public:
  virtual ~DeviceHost() = default;
  virtual void onFrame() = 0;  // the frame pulse, 60 times a second
  virtual void onTouch(const RawTouch& touch) = 0;
  virtual void onLifecycle(LifecycleEvent event) = 0;
  virtual void onPush(const PushEvent& event) = 0;
  // The back key: a phone's back button, a desktop's Escape.
  virtual void onBack() = 0;
};

// Where diagnostic lines go (the console of a development build). A seam so
// that tests read what the app printed and check that no secret is in it.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void print(std::string_view line) = 0;
};

// Everything one device offers, handed to the engine and the app as a whole.
// The seam between the app and a real machine: the simulated device puts
// every service in memory on a virtual clock for the tests, the desktop
// device puts them on Qt and the system; the app cannot tell them apart.
class Device {
 public:
  virtual ~Device() = default;

  virtual EventLoop& loop() = 0;
  virtual const Calendar& calendar() const = 0;
  virtual const TextMeasurer& textMeasurer() const = 0;
  virtual NativeUi& nativeUi() = 0;
  virtual HttpClient& http() = 0;
  virtual const Directories& directories() const = 0;
  virtual CredentialStore& credentials() = 0;
  virtual const ImageInfo& imageInfo() const = 0;
  virtual PushService& push() = 0;
  virtual Geocoder& geocoder() = 0;
  virtual PositionSource& position() = 0;
  virtual Printer& printer() = 0;
  virtual const DeviceInfo& info() const = 0;
  virtual ScreenPixels screen() const = 0;
  // The keyboard the device shows on its screen while a field is edited;
  // a device without one need not say so.
  virtual ScreenKeyboard screenKeyboard() const { return {}; }

  // What the app was launched with; holds "notification" (the push payload)
  // when a notification launched it. An empty object otherwise.
  virtual nlohmann::json launchArguments() const = 0;

  // Where the device delivers frames, touches, lifecycle events and
  // notifications; null stops delivery.
  virtual void setHost(DeviceHost* host) = 0;
};

}  // namespace port

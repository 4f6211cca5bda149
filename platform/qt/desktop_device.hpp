#pragma once

#include <memory>

#include "platform/engine/stage.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/port/device.hpp"
#include "platform/qt/services/desktop_position.hpp"
#include "platform/qt/window/device_window.hpp"
#include "platform/qt/window/font_book.hpp"
#include "platform/qt/window/image_cache.hpp"
#include "platform/qt/services/keychain_store.hpp"
#include "platform/calendar/zone_calendar.hpp"
#include "platform/qt/services/local_calendar.hpp"
#include "platform/geocoding/nominatim_geocoder.hpp"
#include "platform/qt/qt_event_loop.hpp"
#include "platform/qt/media/qt_image_info.hpp"
#include "platform/qt/controls/qt_native_ui.hpp"
#include "platform/qt/window/qt_text_measurer.hpp"
#include "platform/qt/services/relay_push.hpp"
#include "platform/qt/window/renderer.hpp"
#include "platform/qt/settings.hpp"
#include "platform/qt/services/stderr_printer.hpp"

namespace desktop {

// The device port on a desktop, with Qt. Create it after the QApplication
// (and prepareQtEnvironment before that), on the GUI thread, which becomes
// the app thread. The engine's runtime is created on top of it, its stage
// handed back with setStage, and show() opens the window and starts the app:
//
//   desktop::DesktopDevice device(settings);
//   engine::Runtime runtime(device, {320, 568});
//   device.setHost(&runtime);
//   device.setStage(&runtime.stage());
//   device.show();
class DesktopDevice final : public port::Device {
 public:
  explicit DesktopDevice(Settings settings = {});
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;
  ~DesktopDevice() override;

  QtEventLoop& loop() override { return loop_; }
  const port::Calendar& calendar() const override { return calendar_; }
  const port::TextMeasurer& textMeasurer() const override { return measurer_; }
  QtNativeUi& nativeUi() override { return *nativeUi_; }
  port::HttpClient& http() override { return http_; }
  const port::Directories& directories() const override { return directories_; }
  port::CredentialStore& credentials() override { return credentials_; }
  const port::ImageInfo& imageInfo() const override { return imageInfo_; }
  RelayPush& push() override { return push_; }
  port::Geocoder& geocoder() override { return geocoder_; }
  port::PositionSource& position() override { return position_; }
  port::Printer& printer() override { return printer_; }
  const port::DeviceInfo& info() const override { return info_; }
  port::ScreenPixels screen() const override { return window_->screenPixels(); }
  // Typing happens on the machine's own keyboard, off the screen.
  port::ScreenKeyboard screenKeyboard() const override { return {}; }
  nlohmann::json launchArguments() const override { return settings_.launchArguments; }
  void setHost(port::DeviceHost* host) override;

  // The tree the window draws; null draws nothing.
  void setStage(engine::Stage* stage) { window_->setStage(stage); }
  // Opens the window; the first time, Start goes to the host through the loop.
  void show();

  DeviceWindow& window() { return *window_; }
  const Settings& settings() const { return settings_; }

 private:
  Settings settings_;
  QtEventLoop loop_;
  zones::ZoneCalendar calendar_{systemZoneName()};
  FontBook fonts_;
  QtTextMeasurer measurer_;
  ImageCache images_;
  Renderer renderer_;
  std::unique_ptr<DeviceWindow> window_;
  std::unique_ptr<QtNativeUi> nativeUi_;
  net::CurlHttpClient http_;
  port::Directories directories_;
  KeychainStore credentials_;
  QtImageInfo imageInfo_;
  RelayPush push_;
  geocoding::NominatimGeocoder geocoder_;
  DesktopPosition position_;
  StderrPrinter printer_;
  port::DeviceInfo info_;
  port::DeviceHost* host_ = nullptr;
  bool started_ = false;
};

}  // namespace desktop

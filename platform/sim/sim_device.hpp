#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/port/device.hpp"
#include "platform/sim/fixed_text_measurer.hpp"
#include "platform/image_headers/file_image_info.hpp"
#include "platform/sim/memory_credentials.hpp"
#include "platform/sim/sim_config.hpp"
#include "platform/sim/sim_geocoder.hpp"
#include "platform/sim/sim_http.hpp"
#include "platform/sim/sim_loop.hpp"
#include "platform/sim/sim_native_ui.hpp"
#include "platform/sim/sim_position.hpp"
#include "platform/sim/sim_printer.hpp"
#include "platform/sim/sim_push.hpp"
#include "platform/calendar/zone_calendar.hpp"

namespace sim {

// A whole device in memory, drawing nothing, on a clock the test moves (or
// the machine's, in real time). Everything the app receives runs on the
// thread that drives the loop.
//
// What the test does as the user or the outside world (a touch, a
// notification, a lifecycle change, pressing an alert button, typing, a
// video ending) reaches the app at once, inside the call. What the device
// does in answer to the app's own calls (HTTP, camera, capture, geocoder,
// push registration, focus the app moved, an alert it dismissed) arrives as
// tasks on the loop, so at the next advance.
class SimDevice final : public port::Device {
 public:
  explicit SimDevice(SimConfig config = {});
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;
  ~SimDevice() override;

  // port::Device; the services come back as their simulated types.
  SimLoop& loop() override { return loop_; }
  const zones::ZoneCalendar& calendar() const override { return calendar_; }
  const FixedTextMeasurer& textMeasurer() const override { return measurer_; }
  SimNativeUi& nativeUi() override { return nativeUi_; }
  // The simulated network unless another client was put in its place.
  port::HttpClient& http() override;
  const port::Directories& directories() const override { return directories_; }
  MemoryCredentials& credentials() override { return credentials_; }
  const image_headers::FileImageInfo& imageInfo() const override { return imageInfo_; }
  SimPush& push() override { return push_; }
  SimGeocoder& geocoder() override { return geocoder_; }
  SimPosition& position() override { return position_; }
  SimPrinter& printer() override { return printer_; }
  const port::DeviceInfo& info() const override { return info_; }
  port::ScreenPixels screen() const override { return screen_; }
  port::ScreenKeyboard screenKeyboard() const override { return config_.keyboard; }
  // Test control: a phone's keyboard on the screen, or none (a desktop's).
  void setScreenKeyboard(port::ScreenKeyboard keyboard) { config_.keyboard = keyboard; }
  nlohmann::json launchArguments() const override { return launchArguments_; }
  void setHost(port::DeviceHost* host) override { host_ = host; }

  SimHttp& simHttp() { return http_; }
  // Puts a real transport (say) in place of the simulated network; null
  // brings the simulated one back. The device does not own it.
  void useHttp(port::HttpClient* client) { httpOverride_ = client; }
  port::DeviceHost* host() const { return host_; }

  // Time.
  void advance(port::Millis ms) { loop_.advance(ms); }
  bool runUntilIdle(port::Millis limitMs = 60'000) { return loop_.runUntilIdle(limitMs); }
  bool runUntil(const std::function<bool()>& done, port::Millis timeoutMs) {
    return loop_.runUntil(done, timeoutMs);
  }
  void setWallClock(double epochSeconds) { loop_.setWallClock(epochSeconds); }
  // Sets the wall clock to a local time in the present zone.
  void setLocalTime(const port::DateFields& local);
  // Moves the device to another zone, keeping the instant; false for an
  // unknown zone.
  bool setTimeZone(const std::string& zoneName) { return calendar_.setZone(zoneName); }

  // What the device is. A running engine keeps the screen mapping it was
  // made with: testing_support::Harness::setScreen changes both.
  void setScreen(port::ScreenPixels screen);
  void setPlatformName(std::string name) { info_.platformName = std::move(name); }
  void setDeviceName(std::string name) { info_.deviceName = std::move(name); }
  void setSimulator(bool isSimulator) { info_.isSimulator = isSimulator; }
  // "" for a device that keeps no installation id.
  void setInstallationId(std::string id) { info_.installationId = std::move(id); }
  void setLaunchArguments(nlohmann::json arguments) { launchArguments_ = std::move(arguments); }
  void setResources(const std::filesystem::path& folder) { directories_.resources = folder; }
  // The content size the engine maps onto the screen; sets the pixel
  // density of screen captures.
  void setContentSize(port::Size contentSize);

  // The outside world, delivered at once to the host.
  void touch(const port::RawTouch& touch);
  void deliver(port::LifecycleEvent event);
  void pressBack();
  void deliverPush(const nlohmann::json& payload, const std::string& alertText = {}) {
    push_.deliver(payload, alertText);
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  void updatePixelDensity();

  SimConfig config_;
  std::filesystem::path root_;
  bool removeRoot_ = false;
  SimLoop loop_;
  zones::ZoneCalendar calendar_;
  FixedTextMeasurer measurer_;
  SimNativeUi nativeUi_;
  SimHttp http_;
  port::HttpClient* httpOverride_ = nullptr;
  port::Directories directories_;
  MemoryCredentials credentials_;
  image_headers::FileImageInfo imageInfo_;
  SimPush push_;
  SimGeocoder geocoder_;
  SimPosition position_;
  SimPrinter printer_;
  port::DeviceInfo info_;
  port::ScreenPixels screen_;
  port::Size contentSize_{320, 568};
  nlohmann::json launchArguments_;
  port::DeviceHost* host_ = nullptr;
};

}  // namespace sim

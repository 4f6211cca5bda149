#pragma once

#include <memory>

#include "platform/engine/stage.hpp"
#include "platform/port/device.hpp"
#include "platform/web/browser_calendar.hpp"
#include "platform/web/browser_event_loop.hpp"
#include "platform/web/canvas_text_layout.hpp"
#include "platform/web/canvas_text_measurer.hpp"
#include "platform/web/fetch_http_client.hpp"
#include "platform/web/served_resources.hpp"
#include "platform/web/unready_services.hpp"
#include "platform/web/web_native_ui.hpp"

namespace web {

// The app's device in a browser page: a canvas (id "screen") it draws on at
// the device's pixel ratio, pointer events as touches, the browser's timers,
// calendar and fetch. Its files live in the page's memory file system:
// documents in /documents, the resources (served beside the page, only
// their table of image sizes in memory) in /resources.
class WebDevice final : public port::Device {
 public:
  WebDevice();
  ~WebDevice() override;
  WebDevice(const WebDevice&) = delete;
  WebDevice& operator=(const WebDevice&) = delete;

  port::EventLoop& loop() override { return loop_; }
  const port::Calendar& calendar() const override { return calendar_; }
  const port::TextMeasurer& textMeasurer() const override { return measurer_; }
  port::NativeUi& nativeUi() override { return *nativeUi_; }
  port::HttpClient& http() override { return http_; }
  const port::Directories& directories() const override { return directories_; }
  port::CredentialStore& credentials() override { return credentials_; }
  const port::ImageInfo& imageInfo() const override { return resources_; }
  port::PushService& push() override { return push_; }
  port::Geocoder& geocoder() override { return geocoder_; }
  port::PositionSource& position() override;  // platform/web/browser_position.cpp
  port::Printer& printer() override { return printer_; }
  const port::DeviceInfo& info() const override { return info_; }
  port::ScreenPixels screen() const override;
  nlohmann::json launchArguments() const override { return nlohmann::json::object(); }
  void setHost(port::DeviceHost* host) override;

  // The tree drawn at each frame; null draws nothing.
  void setStage(engine::Stage* stage);
  // Starts the frames, the input and the app's lifecycle.
  void start();
  // Something may have changed on screen: draw again at the next frame.
  void wake();

  // From the page.
  void touched(const port::RawTouch& touch);
  void visibilityChanged(bool visible);

 private:
  class ConsolePrinter final : public port::Printer {
   public:
    void print(std::string_view line) override;
  };
  static int frame(double time, void* self);  // EM_BOOL: go on
  void draw();
  void follow();
  port::Rect contentToPage(const port::Rect& content) const;
  std::string urlOf(const std::filesystem::path& file) const;

  ConsolePrinter printer_;
  BrowserEventLoop loop_;
  BrowserCalendar calendar_;
  CanvasFonts fonts_;
  CanvasTextMeasurer measurer_;
  port::Directories directories_;
  ServedResources resources_;
  std::unique_ptr<WebNativeUi> nativeUi_;
  FetchHttpClient http_;
  PageMemoryCredentials credentials_;
  UnreadyPush push_;
  UnreadyGeocoder geocoder_;
  port::DeviceInfo info_;
  port::DeviceHost* host_ = nullptr;
  engine::Stage* stage_ = nullptr;
  bool framesRunning_ = false;
  bool woken_ = true;
  bool started_ = false;
  bool visible_ = true;
};

}  // namespace web

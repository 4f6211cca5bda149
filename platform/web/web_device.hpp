#pragma once

#include <memory>
#include <vector>

#include "platform/engine/stage.hpp"
#include "platform/port/device.hpp"
#include "platform/web/accessible_mirror.hpp"
#include "platform/web/browser_calendar.hpp"
#include "platform/web/browser_event_loop.hpp"
#include "platform/web/canvas_text_layout.hpp"
#include "platform/web/canvas_text_measurer.hpp"
#include "platform/web/fetch_http_client.hpp"
#include "platform/web/page_inputs.hpp"
#include "platform/web/relay_push.hpp"
#include "platform/web/served_resources.hpp"
#include "platform/web/web_credential_store.hpp"
#include "platform/web/web_geocoder.hpp"
#include "platform/web/web_native_ui.hpp"

namespace web {

// The app's device in a browser page: a canvas (id "screen") it draws on at
// the device's pixel ratio, pointer events as touches, the browser's timers,
// calendar and fetch. Its files live in the page's file system: documents
// in /documents (kept in the browser's IndexedDB across visits, with the
// saved secrets: browser_storage.js), the resources (served beside the
// page, only their table of image sizes in memory) in /resources. The
// address's query is the launch arguments; the page hidden or left is a
// suspend, shown again a resume. Push comes from the backend's relay while
// the page is shown, and by Web Push while it is not (relay_push.hpp).
// Beside the canvas it keeps an accessible mirror of what is shown
// (accessible_mirror.hpp), in step at each frame that changed it.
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
  // A touch screen's keyboard, as the browser's visual viewport shows it.
  port::ScreenKeyboard screenKeyboard() const override;
  port::ScreenPixels screen() const override;
  nlohmann::json launchArguments() const override { return launchArguments_; }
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
  // A notification the person tapped, from the service worker: {seq, data, alert}.
  void notificationTapped(const nlohmann::json& tap);
  // A screen reader activated entry `index` of the mirror last shown: a
  // tap at its middle.
  void pressMirrored(int index);

 private:
  class ConsolePrinter final : public port::Printer {
   public:
    void print(std::string_view line) override;
  };
  static int frame(double time, void* self);  // EM_BOOL: go on
  void draw();
  // The content `area` at `pixelsPerUnit` onto the capture canvas begun.
  void drawArea(const port::Rect& area, double pixelsPerUnit);
  void follow();
  void mirror();
  void showMirror();
  port::Rect contentToPage(const port::Rect& content) const;
  std::string urlOf(const std::filesystem::path& file) const;

  ConsolePrinter printer_;
  BrowserEventLoop loop_;
  BrowserCalendar calendar_;
  CanvasFonts fonts_;
  CanvasTextMeasurer measurer_;
  port::Directories directories_;
  ServedResources resources_;
  PageInputs inputs_;
  std::unique_ptr<WebNativeUi> nativeUi_;
  FetchHttpClient http_;
  WebCredentialStore credentials_;
  RelayPush push_;
  WebGeocoder geocoder_;
  port::DeviceInfo info_;
  nlohmann::json launchArguments_;
  port::DeviceHost* host_ = nullptr;
  engine::Stage* stage_ = nullptr;
  bool framesRunning_ = false;
  bool woken_ = true;
  bool started_ = false;
  bool visible_ = true;
  mutable int lastKeyboardPixels_ = 0;
  std::vector<MirrorEntry> mirror_;  // as the page shows it
  std::vector<MirrorEntry> mirrorDue_;
  bool mirrorWaits_ = false;
  bool mirrorMoved_ = true;  // the page's mapping changed since it was shown
  port::Millis mirroredAt_ = -1'000'000;
  int mirrorTouch_ = 0;
};

}  // namespace web
